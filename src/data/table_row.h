// Shared by the dialogue tables: the position lookup, and the load-time report of cells the
// tables would read as 0 or empty text.
#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/g_csv_parser.h"

// The record at position `seq`; outside the table, std::out_of_range naming the table's file,
// the position and the row count.
template <class Record>
const Record& TableRow(const std::vector<Record>& list, int seq, const std::string& file) {
    if (seq < 0 || static_cast<size_t>(seq) >= list.size()) {
        throw std::out_of_range(fmt::format("{}: row {} is outside the table ({} rows)",
                                            file.empty() ? "(table not loaded)" : file, seq,
                                            list.size()));
    }
    return list[static_cast<size_t>(seq)];
}

// Logs one line for each cell of the row being delivered that is missing or, for `numbers`,
// not a whole number: the table still reads it (as 0 or empty text) and the game goes on, but
// a 0 read that way silently points at say row 0.
void ReportBadCells(const GCSVParser& table, const GCSVParser::RowMap& row,
                    std::initializer_list<std::string_view> numbers,
                    std::initializer_list<std::string_view> texts = {});
