// Fuzzes the tolerant value conversions: any text must give a value or the fallback, never a
// crash, a hang or undefined behaviour.
#include "core/g_value_parse.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return -1;
    const std::string text = fuzz::Text(data, size);
    const GValueParse::Text value = std::string_view(text);
    GValueParse::BoolParse(value);
    GValueParse::IntParse(value);
    GValueParse::Int16Parse(value);
    GValueParse::Int64Parse(value);
    GValueParse::UInt16Parse(value);
    GValueParse::UInt32Parse(value);
    GValueParse::UInt64Parse(value);
    GValueParse::FloatParse(value);
    GValueParse::DateParse(value);
    int32_t out = 0;
    GValueParse::TryIntParse(text, out);
    return 0;
}
