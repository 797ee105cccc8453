/*
 * Checks a row's cells before a table reads them and only logs what it finds; the row itself is
 * neither changed nor rejected.
 */
#include "data/table_row.h"

#include "core/g_value_parse.h"
#include "platform/device/log.h"

void ReportBadCells(const GCSVParser& table, const GCSVParser::RowMap& row,
                    std::initializer_list<std::string_view> numbers,
                    std::initializer_list<std::string_view> texts) {
    // The conditional yields a temporary string, which this reference keeps alive until the
    // function returns.
    const std::string& file = table.file().empty() ? std::string("(text)") : table.file();
    for (std::string_view column : numbers) {
        const auto cell = row.find(column);
        // Only the success of the parse counts; the number is dropped and the table reads the cell
        // again.
        int32_t value = 0;
        if (!cell)
            engine::Log::Warning(fmt::format("{}: line {}, column \"{}\": no cell; read as 0", file,
                                             table.rowLine(), column));
        else if (!GValueParse::TryIntParse(*cell, value))
            engine::Log::Warning(
                fmt::format("{}: line {}, column \"{}\": \"{}\" is not a whole number; read as 0",
                            file, table.rowLine(), column, *cell));
    }
    // A text cell that is present but empty passes without a warning.
    for (std::string_view column : texts) {
        if (!row.contains(column))
            engine::Log::Warning(
                fmt::format("{}: line {}, column \"{}\": no cell; read as empty text", file,
                            table.rowLine(), column));
    }
}
