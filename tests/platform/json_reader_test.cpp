// The one JSON reader: each type's check with its message, the logging reader keeping the
// default, the failing one throwing the same line (as the caller's own error type if given).
#include "platform/assets/json_reader.h"

#include <gtest/gtest.h>

#include "platform/device/log.h"
#include "test_support/engine_fixture.h"

using namespace engine;
using nlohmann::json;

namespace {
class JsonReaderTest : public EngineFixture {
  protected:
    // Both readers carry the same file name, so a logged line and a thrown one can be compared
    // word for word.
    JsonReader logging{"f.json", JsonReader::OnProblem::LogAndKeepDefault};
    JsonReader failing{"f.json", JsonReader::OnProblem::Fail};
};

// Reads `value` into a T that starts as `start`, with a logging reader; returns what the log
// said (empty when the read succeeded) and leaves the result in `out`.
template <class T>
std::string ReadLogged(const JsonReader& r, const json& value, T start, T& out) {
    // The log is emptied first, so whatever is found afterwards came from this one read.
    Log::Reset();
    // The callers pass variables they have not set; this gives them the start value that a failed
    // read has to leave untouched.
    out = start;
    const bool ok = r.read(value, "a.b", out);
    const std::string said = Log::Recent().empty() ? "" : Log::Recent().front();
    // The return value and the log must agree: true with nothing logged, or false with a message.
    EXPECT_EQ(ok, said.empty());
    return said;
}

// The type name selects which overload of the reader the loop below calls; the value is one that
// this overload must refuse.
struct BadValue {
    const char* type;
    json value;
    std::string message;  // after "f.json: a.b: "
};
}  // namespace

// Values are not converted to fit: 1 is no bool, 1.5 is not cut to an int, and the text "2" is no
// number. An array is refused whole for one bad element, so [1,"x",2] leaves the vector at 7, 7, 7
// and does not write the leading 1.
TEST_F(JsonReaderTest, EachTypeSaysWhatItExpectedAndKeepsTheDefault) {
    const std::vector<BadValue> cases = {
        {"bool", 1, "expected true or false, found 1"},
        {"int", 1.5, "expected an integer, found 1.5"},
        {"float", "2", "expected a number, found \"2\""},
        {"string", json::array(), "expected a text, found []"},
        {"vec3", json({1, 2}), "expected an array of 3 numbers, found [1,2]"},
        {"vec3", json({1, "x", 2}), "expected an array of 3 numbers, found [1,\"x\",2]"},
        {"texts", json({"a", 2}), "expected an array of texts, found [\"a\",2]"},
        {"numbers", json({1, true}), "expected an array of numbers, found [1,true]"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.type);
        // Held as a string so that the comparisons below compare text and not pointers.
        const std::string type = c.type;
        std::string said;
        if (type == "bool") {
            bool out;
            said = ReadLogged(logging, c.value, true, out);
            EXPECT_TRUE(out);
        } else if (type == "int") {
            int out;
            said = ReadLogged(logging, c.value, 7, out);
            EXPECT_EQ(out, 7);
        } else if (type == "float") {
            float out;
            said = ReadLogged(logging, c.value, 7.0f, out);
            EXPECT_EQ(out, 7.0f);
        } else if (type == "string") {
            std::string out;
            said = ReadLogged(logging, c.value, std::string("keep"), out);
            EXPECT_EQ(out, "keep");
        } else if (type == "vec3") {
            glm::vec3 out;
            said = ReadLogged(logging, c.value, glm::vec3(7.0f), out);
            EXPECT_EQ(out, glm::vec3(7.0f));
        } else if (type == "texts") {
            std::vector<std::string> out;
            said = ReadLogged(logging, c.value, std::vector<std::string>{"keep"}, out);
            EXPECT_EQ(out, std::vector<std::string>{"keep"});
        } else {
            // This last branch takes the "numbers" cases, and would also take a type name misspelt
            // in the table.
            std::vector<float> out;
            said = ReadLogged(logging, c.value, std::vector<float>{7.0f}, out);
            EXPECT_EQ(out, std::vector<float>{7.0f});
        }
        // The file, the path and the expectation are joined in this order, with the refused value
        // printed as JSON at the end.
        EXPECT_EQ(said, "f.json: a.b: " + c.message);
        // An array with a bad element gives one line for the whole array.
        EXPECT_EQ(Log::Recent().size(), 1u);
    }
}

TEST_F(JsonReaderTest, GoodValuesAreRead) {
    glm::vec4 v;
    // Integers and fractions may be mixed within one vector.
    EXPECT_EQ(ReadLogged(logging, json({1, 2, 3, 4.5}), glm::vec4(0.0f), v), "");
    EXPECT_EQ(v, glm::vec4(1, 2, 3, 4.5f));
    double d;
    EXPECT_EQ(ReadLogged(logging, json(3), 0.0, d), "");  // an integer is a number too
    EXPECT_EQ(d, 3.0);
    std::vector<std::string> texts;
    // An empty array is a good value: it replaces the default "x" instead of keeping it.
    EXPECT_EQ(ReadLogged(logging, json::array(), std::vector<std::string>{"x"}, texts), "");
    EXPECT_TRUE(texts.empty());
}

// The failing reader throws before it writes, so the variable still holds 7 afterwards, and the
// text goes into the exception in place of the log.
TEST_F(JsonReaderTest, AFailingReaderThrowsTheSameLineAndLogsNothing) {
    int out = 7;
    try {
        failing.read(json("x"), "states[2].count", out);
        // Reached only when the read did not throw; without it a silent success would pass.
        FAIL() << "no throw";
    } catch (const JsonReadError& e) {
        EXPECT_STREQ(e.what(), "f.json: states[2].count: expected an integer, found \"x\"");
    }
    EXPECT_EQ(out, 7);
    EXPECT_TRUE(Log::Recent().empty());
}

TEST_F(JsonReaderTest, AFailingReaderRaisesTheCallersOwnError) {
    // Not derived from JsonReadError, so catching it proves that the caller's type was raised and
    // not the reader's own.
    struct OwnError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // The third argument receives the finished message and throws in the reader's place. Missing
    // members, direct failures and refused names all go through it.
    JsonReader r("g.json", JsonReader::OnProblem::Fail,
                 [](const std::string& m) { throw OwnError(m); });
    EXPECT_THROW(r.required(json::object(), "states", "controller"), OwnError);
    EXPECT_THROW(r.fail("x", "y"), OwnError);
    // Caught by hand here, because the text is checked as well as the type.
    try {
        std::string name;
        r.readName(json(""), "states[0].name", name);
        FAIL() << "no throw";
    } catch (const OwnError& e) {
        EXPECT_STREQ(e.what(), "g.json: states[0].name: expected a non-empty text, found \"\"");
    }
}

TEST_F(JsonReaderTest, MissingMembersAndArrays) {
    const json obj = {{"list", 3}};
    // A plain lookup is silent: neither this call nor the next appears in the log checked below,
    // which holds just the two lines from the calls that report.
    EXPECT_EQ(JsonReader::find(obj, "none"), nullptr);
    EXPECT_EQ(JsonReader::find(json::array(), "list"), nullptr);  // not an object: nothing
    EXPECT_EQ(logging.required(obj, "states", "controller"), nullptr);
    // The member exists but is the number 3, so the complaint is about its type and not about it
    // being missing.
    EXPECT_EQ(logging.array(obj["list"], "list"), nullptr);
    EXPECT_EQ(Log::Recent(), (std::vector<std::string>{
                                 "f.json: controller: missing \"states\"",
                                 "f.json: list: expected an array, found 3",
                             }));
    // The logging reader still fails where it is told to: a part nothing can stand in for.
    EXPECT_THROW(logging.fail("x", "y"), JsonReadError);
}

TEST_F(JsonReaderTest, PathsOfMembersAndElements) {
    // The paths nest from the outside in: the member call gives "maps[0].actions", and the index
    // is then added to that.
    EXPECT_EQ(JsonIndex(JsonMember("maps[0]", "actions"), 2), "maps[0].actions[2]");
    EXPECT_EQ(JsonMember("", "ads"), "ads");
}
