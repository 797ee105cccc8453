// Integer cell text to a number, shared by GValueParse and the table reader's cell readers.
// Inline so a table class reading a number cell by cell pays no call and no stack traffic.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace integer_text {

constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Up to 19 digits always fit 64 bits; table cells read as numbers are short.
constexpr size_t kDigitsThatFit = 19;

// Integer text (white space around, an optional sign, decimal digits only) into T; false, with
// `out` untouched, when it does not parse or does not fit.
template <class T>
[[gnu::always_inline]] inline bool Parse(std::string_view s, T& out) {
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end && IsSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // The digits are read in one pass that stops at the first other byte; only white space may
    // follow them. A longer run than fits is read again by from_chars.
    const char* const digits = p;
    uint64_t magnitude = 0;
    while (p < end && IsDigit(*p)) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
        ++p;
    }
    const char* const digitsEnd = p;
    if (digitsEnd == digits) return false;
    while (p < end && IsSpace(*p)) ++p;
    if (p != end) return false;
    if (static_cast<size_t>(digitsEnd - digits) > kDigitsThatFit) {
        auto [ptr, ec] = std::from_chars(digits, digitsEnd, magnitude);
        if (ec != std::errc{} || ptr != digitsEnd) return false;
    }

    using Limits = std::numeric_limits<T>;
    if (negative) {
        const uint64_t limit =
            Limits::is_signed ? static_cast<uint64_t>(Limits::max()) + 1 : uint64_t{0};
        if (magnitude > limit) return false;
        out = static_cast<T>(uint64_t{0} - magnitude);  // modular, exact for the minimum too
    } else {
        if (magnitude > static_cast<uint64_t>(Limits::max())) return false;
        out = static_cast<T>(magnitude);
    }
    return true;
}

}  // namespace integer_text
