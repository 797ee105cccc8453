/*
 * Turns optional cell text into bools, integers, floats and date-times. Text that does not parse
 * gives the type's fallback (false, 0 or ZeroDate) instead of an error, and only TryIntParse also
 * reports whether parsing succeeded. Integers go straight to integer_text, while floats are
 * trimmed, rewritten into plain decimal form and then converted. Dates pass one cursor through the
 * date, time and zone readers in that order, each starting where the previous one stopped, and any
 * text left over voids the result.
 */
#include "core/g_value_parse.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/integer_text.h"

namespace {

using integer_text::IsDigit;
using integer_text::IsSpace;

// The result is a view into the caller's text, so it lives no longer than that text. For all-blank
// input the first loop brings b up to e, and the view is empty.
[[gnu::always_inline]] inline std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

template <class T>
T IntegerOr0(GValueParse::Text value) {
    // Parse's verdict is ignored here, so the 0 for bad text depends on Parse leaving no partial
    // value in result when it fails.
    T result{};
    if (value) integer_text::Parse(*value, result);
    return result;
}

// Checks the decimal grammar and copies the text without group separators into `digits`.
bool NormaliseDecimal(std::string_view s, std::string& digits) {
    size_t i = 0;
    const size_t n = s.size();
    // A leading '+' is accepted but not copied, because std::from_chars rejects one.
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') digits += '-';
        ++i;
    }
    int mantissaDigits = 0;
    // Commas count as separators only after the first digit and before the point. Group sizes are
    // not checked: "1,234.5" becomes "1234.5", and "1,2" becomes "12".
    while (i < n && (IsDigit(s[i]) || (s[i] == ',' && mantissaDigits > 0))) {
        if (s[i] != ',') {
            digits += s[i];
            ++mantissaDigits;
        }
        ++i;
    }
    if (i < n && s[i] == '.') {
        digits += '.';
        ++i;
        while (i < n && IsDigit(s[i])) {
            digits += s[i++];
            ++mantissaDigits;
        }
    }
    // At least one digit is needed on either side of the point, so ".5" and "5." pass while "."
    // and "-" fail.
    if (mantissaDigits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        digits += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) digits += s[i++];
        int exponentDigits = 0;
        while (i < n && IsDigit(s[i])) {
            digits += s[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    return i == n;
}

// A small cursor over date text.
struct DateCursor {
    std::string_view s;
    size_t i = 0;

    bool AtEnd() const { return i == s.size(); }
    bool Peek(char c) const { return i < s.size() && s[i] == c; }
    bool Eat(char c) {
        if (!Peek(c)) return false;
        ++i;
        return true;
    }
    bool DigitAhead() const { return i < s.size() && IsDigit(s[i]); }
    // Exactly `count` digits as a number.
    bool Digits(int count, int& value) {
        // The cursor moves only when all digits match, but value may already have been overwritten
        // on failure.
        if (i + count > s.size()) return false;
        value = 0;
        for (int k = 0; k < count; ++k) {
            char c = s[i + k];
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        i += count;
        return true;
    }
};

// Date: YYYY-MM-DD or YYYYMMDD, a real day from year 1 on.
std::optional<std::chrono::year_month_day> ReadDate(DateCursor& c) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0;
    if (!c.Digits(4, y)) return std::nullopt;
    // The first '-' decides the form: with it the second one is required too, so "2024-0115"
    // fails.
    if (c.Eat('-')) {
        if (!c.Digits(2, mo) || !c.Eat('-') || !c.Digits(2, d)) return std::nullopt;
    } else if (!c.Digits(2, mo) || !c.Digits(2, d)) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // Four digits can spell year 0, which ok() accepts, hence the separate test; ok() rejects days
    // such as 2023-02-29.
    if (y < 1 || !date.ok()) return std::nullopt;
    return date;
}

// Time of day since midnight: HH:MM[:SS[.fff]] or HHMM[SS[.fff]], after 'T' or a blank; none
// at the end of the text is midnight.
std::optional<std::chrono::microseconds> ReadTimeOfDay(DateCursor& c) {
    using namespace std::chrono;
    if (c.AtEnd()) return microseconds{0};
    int h = 0, mi = 0, sec = 0;
    int64_t micros = 0;
    if (!(c.Eat('T') || c.Eat('t') || c.Eat(' '))) return std::nullopt;
    if (!c.Digits(2, h)) return std::nullopt;
    const bool extended = c.Eat(':');
    if (!c.Digits(2, mi)) return std::nullopt;
    // With a colon after the hour, seconds need another colon; without one, a further digit
    // announces them, as in "T123045".
    const bool hasSeconds = extended ? c.Eat(':') : c.DigitAhead();
    if (hasSeconds) {
        if (!c.Digits(2, sec)) return std::nullopt;
        if (c.Eat('.') || c.Eat(',')) {
            if (!c.DigitAhead()) return std::nullopt;
            int64_t scale = 100000;
            while (c.DigitAhead()) {
                // Each digit is worth a tenth of the one before: ".25" adds 200000 + 50000 =
                // 250000 microseconds.
                micros += (c.s[c.i++] - '0') * scale;
                scale /= 10;  // digits past the sixth are dropped
            }
        }
    }
    // Hour 24 and leap second 60 are rejected.
    if (h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return hours{h} + minutes{mi} + seconds{sec} + microseconds{micros};
}

// Zone: Z, +HH, +HH:MM or +HHMM (or '-'); none means the time as written.
std::optional<std::chrono::minutes> ReadZone(DateCursor& c) {
    using namespace std::chrono;
    const bool utc = c.Eat('Z') || c.Eat('z');
    // Zero is also returned for unrecognised text, without moving the cursor; DateParse's end
    // check then rejects it.
    if (utc || !(c.Peek('+') || c.Peek('-'))) return minutes{0};
    const bool west = c.Peek('-');
    ++c.i;
    int oh = 0, om = 0;
    if (!c.Digits(2, oh)) return std::nullopt;
    if (c.Eat(':')) {
        // Minutes are optional, but a lone digit fails: "+05" and "+0530" pass, "+053" does not.
        if (!c.Digits(2, om)) return std::nullopt;
    } else if (c.DigitAhead() && !c.Digits(2, om)) {
        return std::nullopt;
    }
    if (oh > 23 || om > 59) return std::nullopt;
    return minutes{(west ? -1 : 1) * (oh * 60 + om)};
}

}  // namespace

GValueParse::DateTime GValueParse::ZeroDate() {
    using namespace std::chrono;
    // Midnight on 0001-01-01 is both the failure value and the earliest accepted date, so a caller
    // cannot tell the two apart.
    return DateTime{sys_days{year{1} / January / 1}};
}

bool GValueParse::BoolParse(Text value) {
    if (!value) return false;
    std::string_view s = Trim(*value);
    // Only the word "true", in any letter case, counts as true; "1" and "yes" give false.
    if (s.size() != 4) return false;
    constexpr std::string_view word = "true";
    for (size_t i = 0; i < 4; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

int32_t GValueParse::IntParse(Text value) {
    return IntegerOr0<int32_t>(value);
}
int16_t GValueParse::Int16Parse(Text value) {
    return IntegerOr0<int16_t>(value);
}
int64_t GValueParse::Int64Parse(Text value) {
    return IntegerOr0<int64_t>(value);
}
uint16_t GValueParse::UInt16Parse(Text value) {
    return IntegerOr0<uint16_t>(value);
}
uint32_t GValueParse::UInt32Parse(Text value) {
    return IntegerOr0<uint32_t>(value);
}
uint64_t GValueParse::UInt64Parse(Text value) {
    return IntegerOr0<uint64_t>(value);
}

bool GValueParse::TryIntParse(std::string_view value, int32_t& result) {
    return integer_text::Parse(value, result);
}

float GValueParse::FloatParse(Text value) {
    if (!value) return 0.0f;
    std::string digits;
    if (!NormaliseDecimal(Trim(*value), digits)) return 0.0f;
    float result = 0.0f;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, result);
    // Overflow such as "1e50" reports an error code and so ends as 0.
    if (ec != std::errc{} || ptr != end || !std::isfinite(result)) return 0.0f;
    return result;
}

GValueParse::DateTime GValueParse::DateParse(Text value) {
    using namespace std::chrono;
    if (!value) return ZeroDate();
    // Trimming matters here: a trailing blank would otherwise be taken as the separator before a
    // time.
    DateCursor c{Trim(*value)};
    const std::optional<year_month_day> date = ReadDate(c);
    if (!date) return ZeroDate();
    const std::optional<microseconds> sinceMidnight = ReadTimeOfDay(c);
    if (!sinceMidnight) return ZeroDate();
    const std::optional<minutes> offset = ReadZone(c);
    if (!offset) return ZeroDate();
    if (!c.AtEnd()) return ZeroDate();

    // Subtracting the offset gives UTC: 2024-01-01T01:00+02:00 becomes 2023-12-31 23:00.
    const DateTime result = DateTime{sys_days{*date}} + *sinceMidnight - *offset;
    const DateTime latest = DateTime{sys_days{year{9999} / December / 31}} + days{1};
    // The offset can push a valid date out of range, so the check comes after it:
    // 9999-12-31T23:00-02:00 lands in year 10000 and yields ZeroDate.
    if (result < ZeroDate() || result >= latest) return ZeroDate();
    return result;
}
