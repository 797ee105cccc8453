// Fuzzes the table reader in both modes: any bytes as a table text, read into stored rows and
// through a callback, every cell then read back with the typed readers. Both modes must give
// the same rows.
#include <cstdlib>

#include "core/g_csv_parser.h"
#include "fuzz_support.h"

namespace {
// A table reads its cells the way the game's tables do.
class Table : public GCSVParser {
  public:
    static void ReadCells(const RowMap& row) {
        for (auto [column, cell] : row) {
            (void)cell;
            GetItem_Int(row, column);
            GetItem_Float(row, column);
            GetItem_UInt16(row, column);
            GetItem_Str(row, column);
        }
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return -1;
    fuzz::ResetEngine();
    const std::string text = fuzz::Text(data, size);
    Table stored;
    stored.file("fuzz.csv");
    try {
        stored.LoadString(text);
    } catch (const GCSVParser::DuplicateColumnError&) {
        return 0;
    }
    for (const auto& row : stored.listData()) Table::ReadCells(row);

    Table streamed;
    streamed.file("fuzz.csv");
    size_t rows = 0;
    streamed.SetCallback([&](const GCSVParser::RowMap& row) {
        if (rows >= stored.listData().size() || row.size() != stored.listData()[rows].size())
            std::abort();
        Table::ReadCells(row);
        ++rows;
    });
    streamed.LoadString(text);
    if (rows != stored.listData().size()) std::abort();
    return 0;
}
