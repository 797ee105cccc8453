/*
 * Both Load overloads pick an entry from one shared list and hand it to _Load, which fetches the
 * text and has the parser read it. The parser's loaded flag and the entry's failedLine then decide
 * whether later calls skip that table.
 */
#include "core/g_csv_manager.h"

#include "platform/assets/text_resources.h"
#include "platform/device/log.h"

void GCSVManager::Add(GCSVParser& csv, std::string strFile) {
    m_listLoad.push_back(S_Load{&csv, std::move(strFile)});
}

bool GCSVManager::Load() {
    while (m_nSelLoad < static_cast<int>(m_listLoad.size())) {
        S_Load& entry = m_listLoad[static_cast<size_t>(m_nSelLoad)];
        // Advancing before the load keeps a missing text from holding up the tables behind it;
        // with one such table alone, calls return true, false, true, false.
        ++m_nSelLoad;
        if (!entry.csv->isLoaded() && entry.failedLine == 0) {
            _Load(entry);
            return true;
        }
    }
    m_nSelLoad = 0;
    return false;
}

bool GCSVManager::Load(GCSVParser& csv) {
    if (csv.isLoaded()) return false;
    for (auto it = m_listLoad.rbegin(); it != m_listLoad.rend(); ++it) {
        if (it->csv == &csv) {
            if (it->failedLine > 0) return false;
            _Load(*it);
            return true;
        }
    }
    return false;
}

void GCSVManager::_Load(S_Load& stData) {
    GCSVParser& csv = *stData.csv;
    // Set before parsing because the parser puts this name in its messages.
    csv.file(stData.strFile);
    std::optional<std::string> text = engine::TextResources::Load(stData.strFile);
    if (!text) {
        // Tried again at the next lookup (the file may come), but said only once.
        if (!stData.missing)
            engine::Log::Errorf("{}: text resource not found; the table stays empty",
                                stData.strFile);
        stData.missing = true;
        csv.Release();
        return;
    }
    // The resource is released at once; its text, moved out, goes when parsing ends (or throws).
    const std::string whole = std::move(*text);
    engine::TextResources::Release(text);
    try {
        csv.LoadString(whole);
    } catch (const GCSVParser::DuplicateColumnError& e) {
        stData.failedLine = e.line();
        engine::Log::Errorf("{}; the table stays incomplete", e.what());
    }
}
