/*
 * Turns a saved table file into new tables in play, in two steps joined by pending_: one checks
 * and loads the whole set from disk, the other hands it over once no interview is using the old
 * set. Both run on each poll, so a set that has to wait is tried again the next time.
 */
#include "app/table_reload.h"

#include <algorithm>

#include "app/tools/check_data.h"
#include "app/tools/recorded_tables.h"
#include "app/tools/scoped_asset_root.h"
#include "game/game_manager.h"
#include "game/player.h"
#include "platform/device/log.h"

namespace talkisle::app {

namespace fs = std::filesystem;

namespace {

// Whether a file of the Data folder is one of the five tables ("interview - dSay.csv").
bool IsTable(std::string_view fileName) {
    const fs::path name(fileName);
    if (name.extension() != ".csv" && name.extension() != ".txt") return false;
    // The keys carry the folder but no extension: "Data/interview - dSay".
    const std::string key = "Data/" + name.stem().string();
    return std::any_of(kTableColumns.begin(), kTableColumns.end(),
                       [&](const TableColumns& t) { return key == t.key; });
}

}  // namespace

TableReload::TableReload(const fs::path& root) : root_(root), watcher_(root / "Data") {}

void TableReload::Poll() {
    for (const std::string& name : watcher_.Poll()) OnChanged(name);
    SwapWhenIdle();
}

void TableReload::OnChanged(std::string_view fileName) {
    if (!IsTable(fileName)) return;
    const RecordedTables tables(root_);
    Findings findings(tables, nullptr);
    if (CheckTables(tables, findings) > 0) {
        const auto& all = findings.all();
        // Findings also hold entries that are not errors, so the first error has to be searched
        // for.
        const auto first = std::find_if(all.begin(), all.end(), [](auto& f) { return f.error; });
        engine::Log::Errorf(
            "Data/{}: not reloaded, the tables in play stay ({} error{}, first: {})", fileName,
            findings.errors(), findings.errors() == 1 ? "" : "s", findings.Line(*first));
        // A good set from an earlier save that still waits in pending_ is kept and can go into
        // play.
        return;
    }
    ScopedAssetRoot scoped(root_);
    auto loaded = std::make_unique<CsvManager::Tables>();
    loaded->LoadAll();
    pending_ = std::move(loaded);  // a later save replaces an earlier one still waiting
    engine::Log::Infof("Data/{}: reloaded; the next interview uses it", fileName);
}

void TableReload::SwapWhenIdle() {
    CsvManager* csv = CsvManager::Inst();
    if (!pending_ || !csv) return;
    GameManager* game = GameManager::IsValid() ? GameManager::Inst() : nullptr;
    // The interview, up to its result window, finishes with its own tables.
    if (game && (game->state() != GameManager::eState::None ||
                 (game->Pc && game->Pc->state() == Player::eState::Interview)))
        return;
    // Keep this ahead of the swap, so the game drops its records before their tables are replaced.
    if (game) game->ForgetTableRecords();
    csv->UseTables(std::move(pending_));
}

}  // namespace talkisle::app
