// Tolerant text-to-value conversions for table cells and settings: each one returns a fallback
// (0, false or the zero date) instead of failing.
//
// Numbers follow the C locale: '.' is the decimal separator and ',' the group separator.
// "Missing" text is std::nullopt; text that does not parse, and a number outside the target
// type's range, give the fallback too. White space means the ASCII set " \t\n\v\f\r".
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

class GValueParse {
  public:
    // A date and time of day, microsecond resolution, without a time zone: text with a zone
    // designator is converted to UTC, text without one is taken as written.
    using DateTime = std::chrono::sys_time<std::chrono::microseconds>;
    using Text = std::optional<std::string_view>;

    // 0001-01-01 00:00:00, the earliest date and time DateParse can give.
    static DateTime ZeroDate();

    // True only for the word "true" in any letter case, with white space around it allowed.
    static bool BoolParse(Text value);

    // Integer text: optional white space around, an optional sign, decimal digits only.
    static int32_t IntParse(Text value);
    static int16_t Int16Parse(Text value);
    static int64_t Int64Parse(Text value);
    static uint16_t UInt16Parse(Text value);
    static uint32_t UInt32Parse(Text value);
    static uint64_t UInt64Parse(Text value);

    // Decimal text: optional white space, an optional sign, digits with optional ',' group
    // separators, an optional '.' with fraction digits and an optional exponent.
    static float FloatParse(Text value);

    // ISO 8601 calendar dates with an optional time (extended "2024-05-01T10:20:30.5+02:00"
    // or basic "20240501T102030Z" form) and the common "2024-05-01 10:20:30". Anything else,
    // week and ordinal dates included, gives ZeroDate().
    static DateTime DateParse(Text value);

    // The same integer rules, telling whether the text parsed (`result` is untouched if not).
    // The data checker uses this to find cells the tables would silently read as 0.
    static bool TryIntParse(std::string_view value, int32_t& result);
};
