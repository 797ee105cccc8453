// Tolerant conversions: what parses, and the fallback for everything else.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "core/g_value_parse.h"

namespace {

using Text = std::optional<std::string>;

// Checks the tolerant text conversions with tables of texts and expected values, one table each
// for integers, decimals and dates, plus single tests for what a table cannot show. A
// parameterised test takes one row, parses its text and compares the result with the row's value.
// Text that cannot be read gives a fallback instead of a failure: 0 for numbers, false for flags
// and ZeroDate() for dates. A row expecting a fallback is thus a row whose text has to be refused.
struct IntCase {
    Text text;
    int64_t int32, int16, int64;
    uint64_t uint16, uint32, uint64;
};
// GoogleTest finds this by argument type and prints the text of a failing row instead of its raw
// bytes; it has to stay in the namespace of IntCase for that.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << (c.text ? "\"" + *c.text + "\"" : std::string("missing"));
}

class IntegerText : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerText, ParsesWithinEachType) {
    const IntCase& c = GetParam();
    // Stays empty for a missing text, so that row passes "no text" rather than an empty one.
    // Otherwise it is a view into the row's own string, which outlives the calls below.
    std::optional<std::string_view> v;
    if (c.text) v = *c.text;
    EXPECT_EQ(GValueParse::IntParse(v), c.int32);
    EXPECT_EQ(GValueParse::Int16Parse(v), c.int16);
    EXPECT_EQ(GValueParse::Int64Parse(v), c.int64);
    EXPECT_EQ(GValueParse::UInt16Parse(v), c.uint16);
    EXPECT_EQ(GValueParse::UInt32Parse(v), c.uint32);
    EXPECT_EQ(GValueParse::UInt64Parse(v), c.uint64);
}

// Kept as 64-bit values, including the 32-bit minimum, so that they fit the wide fields of IntCase
// without narrowing.
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

// Each row gives one text and its result in six types, with 0 wherever the value does not fit.
// "65536" is one more than an unsigned 16-bit number holds, so both 16-bit columns are 0 and the
// others keep it; "40000" fits unsigned 16 bits but not signed. The text with 22 leading zeros
// shows that the value decides what overflows, not the number of digits. Blanks are allowed around
// a number but not inside it or after its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerText,
    ::testing::Values(
        //      text                    i32          i16     i64      u16    u32    u64
        IntCase{" 42 ", 42, 42, 42, 42, 42, 42}, IntCase{"+7", 7, 7, 7, 7, 7, 7},
        IntCase{"-1", -1, -1, -1, 0, 0, 0}, IntCase{"-0", 0, 0, 0, 0, 0, 0},
        IntCase{"40000", 40000, 0, 40000, 40000, 40000, 40000},
        IntCase{"-32768", -32768, -32768, -32768, 0, 0, 0},
        IntCase{"65536", 65536, 0, 65536, 0, 65536, 65536},
        IntCase{"2147483648", 0, 0, 2147483648, 0, 2147483648u, 2147483648u},
        IntCase{"-2147483648", kI32Min, 0, kI32Min, 0, 0, 0},
        IntCase{"4294967296", 0, 0, 4294967296, 0, 0, 4294967296u},
        IntCase{"9223372036854775807", 0, 0, kI64Max, 0, 0, uint64_t(kI64Max)},
        IntCase{"-9223372036854775808", 0, 0, kI64Min, 0, 0, 0},
        IntCase{"18446744073709551615", 0, 0, 0, 0, 0, kU64Max},
        IntCase{"18446744073709551616", 0, 0, 0, 0, 0, 0}, IntCase{"007", 7, 7, 7, 7, 7, 7},
        IntCase{"000000000000000000000042 ", 42, 42, 42, 42, 42, 42},
        IntCase{"4.5", 0, 0, 0, 0, 0, 0}, IntCase{"1,000", 0, 0, 0, 0, 0, 0},
        IntCase{"0x10", 0, 0, 0, 0, 0, 0}, IntCase{"- 5", 0, 0, 0, 0, 0, 0},
        IntCase{"+-5", 0, 0, 0, 0, 0, 0}, IntCase{"1 2", 0, 0, 0, 0, 0, 0},
        IntCase{"", 0, 0, 0, 0, 0, 0}, IntCase{"  ", 0, 0, 0, 0, 0, 0},
        IntCase{std::nullopt, 0, 0, 0, 0, 0, 0}));

// IntParse gives 0 both for "0" and for text it cannot read. Here the return value tells them
// apart, and a failed call leaves the variable as it was; starting at 5 makes either outcome
// visible.
TEST(GValueParse, TryIntParseTellsAParsedZeroFromAFallback) {
    int32_t v = 5;
    EXPECT_TRUE(GValueParse::TryIntParse("0", v));
    EXPECT_EQ(v, 0);
    v = 5;
    EXPECT_FALSE(GValueParse::TryIntParse("zero", v));
    EXPECT_EQ(v, 5);
}

struct FloatCase {
    const char* text;
    float value;
};
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.text;
}

class DecimalText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(DecimalText, Parses) {
    // Compares with a tolerance of a few units in the last place, since decimal texts need not
    // have an exact float.
    EXPECT_FLOAT_EQ(GValueParse::FloatParse(GetParam().text), GetParam().value) << GetParam().text;
}

// Commas between digits are dropped without a check for groups of three, so "1,2,3" reads as 123,
// but a text may not begin with one. A number too large for a float, such as "1e400", gives 0 and
// not infinity, and the words "inf" and "nan" are refused like other text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalText,
    ::testing::Values(FloatCase{"1.5", 1.5f}, FloatCase{" -2.25 ", -2.25f}, FloatCase{"+3", 3.0f},
                      FloatCase{"1,234.5", 1234.5f}, FloatCase{"1,2,3", 123.0f},
                      FloatCase{"1e3", 1000.0f}, FloatCase{"2.5E-1", 0.25f}, FloatCase{".5", 0.5f},
                      FloatCase{"5.", 5.0f}, FloatCase{"abc", 0.0f}, FloatCase{"1.2.3", 0.0f},
                      FloatCase{"1e", 0.0f}, FloatCase{"1e400", 0.0f}, FloatCase{"-1e400", 0.0f},
                      FloatCase{"inf", 0.0f}, FloatCase{"nan", 0.0f}, FloatCase{",5", 0.0f},
                      FloatCase{"1,5.", 15.0f}, FloatCase{"0x1p3", 0.0f}, FloatCase{"1 .5", 0.0f},
                      FloatCase{"", 0.0f}, FloatCase{".", 0.0f}, FloatCase{"-", 0.0f}));

TEST(GValueParse, FloatOfMissingTextIsZero) {
    EXPECT_EQ(GValueParse::FloatParse(std::nullopt), 0.0f);
}

TEST(GValueParse, BoolIsTrueOnlyForTheWordTrue) {
    for (const char* yes : {"true", "TRUE", "True", " tRuE\t"})
        EXPECT_TRUE(GValueParse::BoolParse(yes)) << yes;
    for (const char* no : {"false", "FALSE", "1", "yes", "", "truex", "t rue"})
        EXPECT_FALSE(GValueParse::BoolParse(no)) << no;
    EXPECT_FALSE(GValueParse::BoolParse(std::nullopt));
}

using namespace std::chrono;

// Builds an expected instant from calendar parts counted in UTC, down to the microsecond. Parts
// left out are 0, so At(2024, 5, 1) is midnight.
GValueParse::DateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0,
                         int us = 0) {
    return GValueParse::DateTime{sys_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s} +
           microseconds{us};
}

struct DateCase {
    const char* text;
    GValueParse::DateTime value;
};
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.text;
}

class DateText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateText, Parses) {
    EXPECT_EQ(GValueParse::DateParse(GetParam().text), GetParam().value) << GetParam().text;
}

// An offset is taken off to reach UTC: 10:20:30+02:00 becomes 08:20:30, while 23:30-0130 becomes
// 01:00 on the next day. Fractions are cut after six digits, not rounded, so ,1234567 gives 123456
// microseconds. Days are checked against the calendar, which refuses 29 February in 2023 but not
// in 2024. Half past midnight at +01:00 on the first day of year 1 would fall before that year, so
// it gives ZeroDate() too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateText,
    ::testing::Values(DateCase{"2024-05-01T10:20:30", At(2024, 5, 1, 10, 20, 30)},
                      DateCase{"2024-05-01 10:20:30", At(2024, 5, 1, 10, 20, 30)},
                      DateCase{" 2024-05-01 10:20 ", At(2024, 5, 1, 10, 20)},
                      DateCase{"2024-05-01", At(2024, 5, 1)},
                      DateCase{"2024-05-01T10:20:30Z", At(2024, 5, 1, 10, 20, 30)},
                      DateCase{"2024-05-01T10:20:30+02:00", At(2024, 5, 1, 8, 20, 30)},
                      DateCase{"2024-05-01T23:30:00-0130", At(2024, 5, 2, 1, 0, 0)},
                      DateCase{"2024-05-01T10:20:30.25", At(2024, 5, 1, 10, 20, 30, 250000)},
                      DateCase{"2024-05-01T10:20:30,1234567Z", At(2024, 5, 1, 10, 20, 30, 123456)},
                      DateCase{"20240501T102030Z", At(2024, 5, 1, 10, 20, 30)},
                      DateCase{"20240501", At(2024, 5, 1)}, DateCase{"2024-02-29", At(2024, 2, 29)},
                      DateCase{"9999-12-31T23:59:59", At(9999, 12, 31, 23, 59, 59)},
                      DateCase{"2023-02-29", GValueParse::ZeroDate()},
                      DateCase{"2024-13-01", GValueParse::ZeroDate()},
                      DateCase{"2024-05-01T24:00", GValueParse::ZeroDate()},
                      DateCase{"2024-05-01T10:60", GValueParse::ZeroDate()},
                      DateCase{"2024-05-01T10:20:30+", GValueParse::ZeroDate()},
                      DateCase{"2024-05-01T", GValueParse::ZeroDate()},
                      DateCase{"2024-5-1", GValueParse::ZeroDate()},
                      DateCase{"0000-01-01", GValueParse::ZeroDate()},
                      DateCase{"0001-01-01T00:30:00+01:00", GValueParse::ZeroDate()},
                      DateCase{"2024-W18-3", GValueParse::ZeroDate()},
                      DateCase{"not a date", GValueParse::ZeroDate()},
                      DateCase{"", GValueParse::ZeroDate()}));

TEST(GValueParse, ZeroDateIsTheFirstDayOfYearOne) {
    EXPECT_EQ(GValueParse::ZeroDate(), At(1, 1, 1));
    EXPECT_EQ(GValueParse::DateParse(std::nullopt), GValueParse::ZeroDate());
    // A text that really names this date gives the same result as a failure, so a caller cannot
    // tell the two apart by the value.
    EXPECT_EQ(GValueParse::DateParse("0001-01-01 00:00:00"), GValueParse::ZeroDate());
}

}  // namespace
