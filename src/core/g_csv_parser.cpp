#include "core/g_csv_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/g_value_parse.h"
#include "platform/device/log.h"

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsSeparator(char c) {
    return c == ',' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Appends `cell` to `out` with every double quote left out.
void AppendWithoutQuotes(std::string& out, std::string_view cell) {
    if (std::memchr(cell.data(), '"', cell.size()) == nullptr) {
        out.append(cell);
        return;
    }
    for (char c : cell)
        if (c != '"') out += c;
}

std::vector<std::string> SplitHeader(std::string_view header) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i < header.size(); ++i) {
        if (IsSeparator(header[i])) {
            fields.emplace_back(header.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.emplace_back(header.substr(start));
    return fields;
}

// Beyond this many columns a name is found by binary search instead of a linear scan.
constexpr size_t kLinearLookup = 8;

}  // namespace

// ---- Columns ----

GCSVParser::Columns::Columns(const std::vector<std::string>& fields) {
    names_.reserve(fields.size());
    for (const std::string& f : fields) names_.emplace_back(Trim(f));
    for (size_t k = 0; k < names_.size(); ++k) sorted_.emplace_back(names_[k], static_cast<int>(k));
    // Stable, so among equal names the first field comes first.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    twin_.assign(names_.size(), -1);
    for (size_t i = 1; i < sorted_.size(); ++i) {
        if (sorted_[i].first == sorted_[i - 1].first) {
            // Every later twin points at the first field of that name.
            twin_[sorted_[i].second] = twin_[sorted_[i - 1].second] >= 0
                                           ? twin_[sorted_[i - 1].second]
                                           : sorted_[i - 1].second;
        }
    }
    if (names_.size() <= kLinearLookup) sorted_.clear();
}

int GCSVParser::Columns::Find(std::string_view name) const {
    if (sorted_.empty()) {
        for (size_t k = 0; k < names_.size(); ++k)
            if (names_[k] == name) return static_cast<int>(k);
        return -1;
    }
    auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), name,
                         [](const auto& entry, std::string_view n) { return entry.first < n; });
    return it != sorted_.end() && it->first == name ? it->second : -1;
}

// ---- RowMap ----

std::string_view GCSVParser::RowMap::value(size_t i) const {
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

std::optional<std::string_view> GCSVParser::RowMap::find(std::string_view column) const {
    if (!columns_) return std::nullopt;
    const int k = columns_->Find(column);
    if (k < 0 || static_cast<size_t>(k) >= ends_.size()) return std::nullopt;
    return value(static_cast<size_t>(k));
}

std::string_view GCSVParser::RowMap::at(std::string_view column) const {
    if (auto v = find(column)) return *v;
    throw std::out_of_range(fmt::format("row has no column \"{}\"", column));
}

GCSVParser::RowMap::Entry GCSVParser::RowMap::entry(size_t i) const {
    return {columns_->name(i), value(i)};
}

void GCSVParser::RowMap::clear() {
    text_.clear();
    ends_.clear();
}

// ---- DuplicateColumnError ----

GCSVParser::DuplicateColumnError::DuplicateColumnError(const std::string& file, int line,
                                                       std::string column)
    : std::runtime_error(fmt::format("{}: line {}: column \"{}\" is named twice in the header",
                                     file.empty() ? "(text)" : file, line, column)),
      column_(std::move(column)),
      line_(line) {}

// ---- Reading ----

void GCSVParser::LoadString(std::string_view strCSV) {
    Release();
    m_nRowLine = 0;

    const char* p = strCSV.data();
    const char* const end = p + strCSV.size();
    const char* nl =
        strCSV.empty() ? nullptr : static_cast<const char*>(std::memchr(p, '\n', strCSV.size()));

    m_strFields = SplitHeader(std::string_view(p, static_cast<size_t>((nl ? nl : end) - p)));
    RowMap row;
    row.columns_ = std::make_shared<const Columns>(m_strFields);

    int line = 1;
    while (nl) {
        p = nl + 1;
        nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        ++line;
        const std::string_view piece =
            Trim(std::string_view(p, static_cast<size_t>((nl ? nl : end) - p)));
        if (piece.empty()) continue;

        m_nRowLine = line;
        ParseRow(piece, row);
        if (m_OnCallback) {
            m_OnCallback(row);
        } else {
            // A copy holds exactly its own text; the working row keeps its capacity.
            m_listData.push_back(row);
        }
        row.clear();
    }
    m_IsLoaded = true;
}

void GCSVParser::ParseRow(std::string_view line, RowMap& row) const {
    if (line.size() >= std::numeric_limits<uint32_t>::max() - 1)
        throw std::length_error(fmt::format("{}: line {} is too long", m_strFile, m_nRowLine));

    const Columns& columns = *row.columns_;
    std::string& out = row.text_;
    const char* p = line.data();
    const char* const e = p + line.size();
    bool cellsLeft = true;  // a cell starts at p

    // The next cell, trimmed; the last one clears cellsLeft.
    auto nextCell = [&]() {
        const char* s = p;
        while (p < e && !IsSeparator(*p)) ++p;
        const std::string_view cell(s, static_cast<size_t>(p - s));
        if (p < e)
            ++p;
        else
            cellsLeft = false;
        return Trim(cell);
    };

    for (size_t k = 0; k < columns.size() && cellsLeft; ++k) {
        if (columns.EarlierTwin(k) >= 0)
            throw DuplicateColumnError(m_strFile, m_nRowLine, columns.name(k));
        std::string_view cell = nextCell();
        if (!cell.empty() && cell.front() == '"') {
            // A quoted value runs until a piece ends with a quote, the pieces rejoined by ','.
            for (;;) {
                AppendWithoutQuotes(out, cell);
                if (!cell.empty() && cell.back() == '"') break;
                out += ',';
                if (!cellsLeft) {
                    engine::Log::Warning(fmt::format(
                        "{}: line {}, column \"{}\": the quote is never closed; the rest of the "
                        "line is read as its value",
                        m_strFile.empty() ? "(text)" : m_strFile, m_nRowLine, columns.name(k)));
                    break;
                }
                cell = nextCell();
            }
        } else {
            AppendWithoutQuotes(out, cell);
        }
        row.ends_.push_back(static_cast<uint32_t>(out.size()));
    }
}

// ---- Cell readers ----

int32_t GCSVParser::GetItem_Int(const RowMap& hashValue, std::string_view strItem) {
    return GValueParse::IntParse(hashValue.find(strItem));
}
int32_t GCSVParser::GetItem_Int32(const RowMap& hashValue, std::string_view strItem) {
    return GValueParse::IntParse(hashValue.find(strItem));
}
int16_t GCSVParser::GetItem_Int16(const RowMap& hashValue, std::string_view strItem) {
    return GValueParse::Int16Parse(hashValue.find(strItem));
}
uint16_t GCSVParser::GetItem_UInt16(const RowMap& hashValue, std::string_view strItem) {
    return GValueParse::UInt16Parse(hashValue.find(strItem));
}
uint32_t GCSVParser::GetItem_UInt32(const RowMap& hashValue, std::string_view strItem) {
    return GValueParse::UInt32Parse(hashValue.find(strItem));
}
float GCSVParser::GetItem_Float(const RowMap& hashValue, std::string_view strItem) {
    return GValueParse::FloatParse(hashValue.find(strItem));
}
std::string GCSVParser::GetItem_Str(const RowMap& hashValue, std::string_view strItem) {
    auto v = hashValue.find(strItem);
    return v ? std::string(*v) : std::string();
}
