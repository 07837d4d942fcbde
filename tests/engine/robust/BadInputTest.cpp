// Hostile text at every JSON entry point: the parser, the console, typed reads and content files.
// Each gives a clear error, nothing throws or aborts, and what was readable stays usable.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Console.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/JsonLimits.h"
#include "engine/scene/ValueJson.h"

namespace wg::test {
namespace {

using Json = nlohmann::json;

// A count of zero or below gives an empty string, since the loop body is skipped.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A 600-digit integer: past every integer type and past a double.
const std::string kHugeInteger = "1" + std::string(599, '0');

// printable() escapes bytes that are not UTF-8, so a text it returns unchanged had nothing to
// escape. It escapes control bytes such as NUL and newline as well, which makes this stricter than
// the name says: a text holding a line break fails too.
bool validUtf8(const std::string& s) { return JsonLimits::printable(s) == s; }

// The text is a std::string and not a C string because some cases hold a NUL, where a C string
// would end early.
struct BadText {
    const char* what;
    std::string text;
    const char* expected;  // part of the error
};

// Shared by the parser test and the console test, so a case added here is run through both. The
// expected part is either the start of a position or the wording of the reason.
std::vector<BadText> badTexts() {
    // Balanced and valid as JSON, 100 levels deep, so nothing but the depth limit of 64 can refuse
    // it. The cases below put comments and strings in front of it, to see that the count is
    // neither stopped nor misled by them.
    const std::string deep = repeat("[", 100) + repeat("]", 100);
    // Texts with a NUL are built with an explicit length, because the constructor from a bare
    // literal would stop at the NUL. The length must match the bytes: {"a": "x, the NUL and y"}
    // make 12, and {} with a NUL and garbage makes 10.
    return {
        {"invalid UTF-8 in a string", "{\"cmd\": \"\xff\"}", "input:1:"},
        {"invalid UTF-8 in a key", "{\"\xc3\x28\": 1}", "input:1:"},
        {"invalid UTF-8 outside strings", "{\"a\": 1}\xfe", "input:1:"},
        {"a cut multi-byte character", "{\"a\": \"\xe2\x82", "input:1:"},
        {"an overlong encoding", "{\"a\": \"\xc0\xaf\"}", "input:1:"},
        {"a number past a double", "{\"a\": 1e400}", "number overflow"},
        {"a negative number past a double", "[-1e400]", "number overflow"},
        {"an integer of 600 digits", "{\"a\": " + kHugeInteger + "}", "number overflow"},
        {"a NUL inside a string", std::string("{\"a\": \"x\0y\"}", 12), "NUL byte"},
        {"a NUL after the value", std::string("{}\0garbage", 10), "NUL byte"},
        {"a NUL-ended comment before deep nesting", std::string("//\0", 3) + deep, "NUL byte"},
        {"a CR-ended comment before deep nesting", "//\r" + deep, "nested deeper than 64"},
        {"a block comment before deep nesting", "/* [ */" + deep, "nested deeper than 64"},
        {"deep nesting inside a string does not count, outside does", "[\"[[[[\", " + deep + "]",
         "nested deeper than 64"},
        {"deep objects", repeat("{\"a\":", 70) + "1" + repeat("}", 70), "nested deeper than 64"},
        {"a truncated document", "{\"objects\": [{\"name\": \"A\"", "input:1:"},
        {"an empty text", "", "input:1:1"},
        {"an unfinished comment", "{} /* ", "input:1:"},
    };
}

// The name passed to parse() begins each error, here "input", followed by line and column where a
// case asks for them. The same table also goes through the console below, where the error is
// wrapped in an answer.
TEST(JsonEntry, EveryBadTextIsAClearErrorWithAPositionAndPrintableText) {
    for (const auto& bad : badTexts()) {
        Json out = Json::object({{"kept", true}});
        std::string error;
        EXPECT_FALSE(JsonLimits::parse(bad.text, "input", out, error)) << bad.what;
        EXPECT_NE(error.find(bad.expected), std::string::npos) << bad.what << ": " << error;
        // With a start position of 0, rfind can match nowhere but at the beginning, so this is a
        // test for the prefix.
        EXPECT_EQ(error.rfind("input:", 0), 0u) << bad.what << ": " << error;
        EXPECT_TRUE(validUtf8(error)) << bad.what << ": " << error;
        EXPECT_EQ(out, Json::object({{"kept", true}})) << bad.what;  // a failed parse leaves the output alone
    }
}

// Pins both sides of the limit: 64 open brackets are accepted and the 65th is refused.
TEST(JsonEntry, TheDepthLimitIsTheParsersOwnAndPointsAtTheBracket) {
    std::string error;
    Json out;
    const std::string ok = repeat("[", 64) + repeat("]", 64);
    EXPECT_TRUE(JsonLimits::parse(ok, "input", out, error)) << error;
    EXPECT_FALSE(JsonLimits::parse("\n  " + repeat("[", 65) + repeat("]", 65), "input", out, error));
    EXPECT_NE(error.find("input:2:67: nested deeper than 64"), std::string::npos) << error;
    // Comments are still comments, whichever line end closes them.
    EXPECT_TRUE(JsonLimits::parse("// note\r{\"a\": [1, 2]} // end", "input", out, error)) << error;
    // Reading a value back shows that the array after the CR was parsed and not swallowed as part
    // of the comment.
    EXPECT_EQ(out["a"][1], 2);
}

TEST(JsonEntry, PrintableEscapesWhatIsNotUtf8AndKeepsWhatIs) {
    EXPECT_EQ(JsonLimits::printable("caf\xc3\xa9 \xe2\x99\xa5"), "caf\xc3\xa9 \xe2\x99\xa5");
    // The literal is split because a hex escape takes as many hex digits as follow it: joined,
    // "\xffb" would read b as a third digit, and the c after \x80 would be taken the same way. The
    // bytes ED A0 80 would encode U+D800, a surrogate, which UTF-8 does not allow.
    EXPECT_EQ(JsonLimits::printable("a\xff"
                                    "b\xed\xa0\x80"
                                    "c"),
              "a\\xFFb\\xED\\xA0\\x80c");  // a surrogate too
    // Four bytes: x, NUL, newline, y. The length is given so that the NUL does not end the text.
    EXPECT_EQ(JsonLimits::printable(std::string("x\0\ny", 4)), "x\\x00\\x0Ay");
}

// ---------------------------------------------------------------- the console

class ConsoleInput : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Returns the request's "value", or null when the request has none, so a test can tell
        // that its own line was the one answered.
        console.registerCommand("echo", [](const Json& r) {
            Console::Answer a;
            a["value"] = r.value("value", Json());
            return a;
        });
        // A handler may build text from anything; its answer must still be one JSON line.
        console.registerCommand("raw", [](const Json&) {
            Console::Answer a;
            a["text"] = std::string("bad \xff byte");
            return a;
        });
    }

    // Checks what holds for any answer, whatever the line was: printable text, on one line, that
    // parses. Json::parse throws on anything that is not JSON, which fails the test, so callers
    // can go straight to the fields.
    Json send(const std::string& line) {
        const std::string answer = console.handleLine(line);
        EXPECT_TRUE(validUtf8(answer)) << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
        return Json::parse(answer);
    }

    Console console;
};

// A good line is sent after each bad one, through the same console, so a bad line that left some
// state behind would show in the very next answer.
TEST_F(ConsoleInput, EveryBadLineGetsAnErrorAnswerAndTheNextLineStillWorks) {
    for (const auto& bad : badTexts()) {
        const Json answer = send(bad.text);
        EXPECT_EQ(answer["ok"], false) << bad.what;
        // get<std::string>() throws when "error" is absent or not a string, so this also holds the
        // answer to having an error text.
        EXPECT_NE(answer["error"].get<std::string>().find("not JSON"), std::string::npos) << bad.what;
        EXPECT_EQ(send(R"({"cmd": "echo", "value": 7})")["value"], 7) << "after " << bad.what;
    }
}

TEST_F(ConsoleInput, AnswersAreEncodedSafelyWhateverAHandlerReturns) {
    const Json answer = send(R"({"cmd": "raw"})");
    EXPECT_EQ(answer["ok"], true);
    // Answers replace the bad byte with the character U+FFFD, the bytes EF BF BD. This differs
    // from printable(), which would spell the byte out as \xFF.
    EXPECT_EQ(answer["text"], "bad \xef\xbf\xbd byte");  // U+FFFD
}

// ---------------------------------------------------------------- typed reads

TEST(TypedRead, NumbersThatDoNotFitAreRefusedWithTheReason) {
    // An empty error text means the value must be accepted, so one field tells both the outcome
    // and the reason.
    struct Case {
        FieldKind kind;
        const char* json;
        const char* error;  // empty: accepted
    };
    // The JSON library stores a number as signed, unsigned or floating point depending on how it
    // is written, and an int read has to handle all three: 2147483647 is unsigned, -2147483648
    // signed, 3.0 and 5e9 floating point. For floats the bound is about 3.4028e38, so 3.4e38 just
    // fits, while 1e39 is a good double but too large.
    const Case cases[] = {
        {FieldKind::Int, "2147483647", ""},
        {FieldKind::Int, "-2147483648", ""},
        {FieldKind::Int, "3.0", ""},
        {FieldKind::Int, "2147483648", "out of range"},
        {FieldKind::Int, "-2147483649", "out of range"},
        {FieldKind::Int, "5e9", "out of range"},
        {FieldKind::Int, "18446744073709551615", "out of range"},  // would wrap to -1
        {FieldKind::Int, "1.5", "expected an integer"},
        {FieldKind::Int, "null", "expected an integer"},
        {FieldKind::Int, "\"7\"", "expected an integer"},
        {FieldKind::Float, "3.4e38", ""},
        {FieldKind::Float, "1e39", "out of range for a float"},
        {FieldKind::Float, "-1e39", "out of range for a float"},
        {FieldKind::Float, "null", "expected a number"},
        {FieldKind::Vec3, "[1, 1e39, 0]", "expected [x,y,z]"},
        {FieldKind::Bool, "1", "expected true or false"},
    };
    for (const auto& c : cases) {
        TypeDesc type;
        type.kind = c.kind;
        Value value;
        std::string error;
        // Json::parse has to succeed for each case; the refusal under test is that of the typed
        // read, not of the parser.
        const bool ok = ValueJson::fromJson(Json::parse(c.json), type, {}, value, error);
        EXPECT_EQ(ok, *c.error == '\0') << c.json << ": " << error;
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
        }
    }
}

TEST(TypedRead, FloatsThatAreNotFiniteAreWrittenAsNumbers) {
    for (float f : {INFINITY, -INFINITY, NAN}) {
        const auto j = ValueJson::toJson(Value(f));
        EXPECT_TRUE(j.is_number()) << j.dump();
        // Both checks are needed. The library still calls an infinity or NaN a number while it is
        // held in memory, and turns it into null only when it is dumped.
        EXPECT_NE(j.dump(), "null");
    }
    // Positive infinity becomes the largest finite float, a value that a later float read can
    // accept again.
    EXPECT_EQ(ValueJson::toJson(Value(INFINITY)).get<float>(), FLT_MAX);
}

// ---------------------------------------------------------------- content files

class ContentInput : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // The process id keeps test processes that run side by side out of each other's files. A
        // directory left by an ended process with the same id is cleared first.
        root_ = std::filesystem::temp_directory_path() / ("wg-robust-content-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        // An ofstream does not create directories. Without these two, write() would fail without a
        // word and the loader would meet missing files.
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader can read the file at once. Binary mode keeps CR, NUL and invalid bytes as
        // given, and an existing file is replaced.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }

    // Expects the load to fail and returns the errors joined into one line. The separator is not a
    // newline because validUtf8() would reject one. Each call has a loader of its own, so nothing
    // read from an earlier version of the file can answer for the new one.
    std::string loadSceneErrors(const std::string& name) {
        ContentLoader loader(root_.string());
        std::vector<ObjectDesc> roots;
        std::vector<ContentError> errors;
        EXPECT_FALSE(loader.loadScene(name, roots, errors)) << name;
        std::string all;
        for (const auto& e : errors) all += e.text() + " | ";
        return all;
    }

    std::filesystem::path root_;
};

// 20,000 objects, each the only child of the one before.
Json deepObjects(int depth) {
    // Built from the leaf outwards in a loop, moving the finished part into its new parent.
    // Copying it instead would copy the whole tree so far at each level. A depth of 2 gives n
    // holding n holding leaf.
    Json inner = Json::object({{"name", "leaf"}});
    for (int i = 0; i < depth; ++i) {
        Json outer = Json::object({{"name", "n"}, {"children", Json::array()}});
        outer["children"].push_back(std::move(inner));
        inner = std::move(outer);
    }
    return inner;
}

TEST_F(ContentInput, BadSceneFilesAreReportedByFileLineAndColumn) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // Each level opens an object and an array, so the text is nested about 40,000 brackets deep
    // and passes the limit of 64 after some 32 objects.
    const std::string deepChildren =
        repeat("{\"name\": \"n\", \"children\": [", 20000) + "{\"name\": \"leaf\"}" + repeat("]}", 20000);
    // The first six fail in the parser. The last three are valid JSON and fail in the typed reads,
    // so their errors name the object and the field. 5e9 is held as a double, which is why the
    // message prints it as 5000000000.0.
    const Case cases[] = {
        {"20,000-deep children", "{\"objects\": [" + deepChildren + "]}", "Deep.json:1:"},
        {"deep children behind a CR-ended comment", "//\r{\"objects\": [" + deepChildren + "]}", "nested deeper"},
        {"a number past a double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "number overflow"},
        {"invalid UTF-8 in a name", "{\"objects\": [{\"name\": \"\xff\"}]}", "Deep.json:1:"},
        {"a NUL byte", std::string("{\"objects\": []}\0", 16), "NUL byte"},
        {"truncated", R"({"objects": [{"name": "A", "compo)", "Deep.json:1:"},
        {"an int field past an int",
         R"({"objects": [{"name": "A", "components": [{"type": "ParticleBurst", "fields": {"count": 5e9}}]}]})",
         "A: ParticleBurst.count: number 5000000000.0 is out of range"},
        {"a float field past a float",
         R"({"objects": [{"name": "A", "components": [{"type": "ParticleBurst", "fields": {"speed": 1e39}}]}]})",
         "A: ParticleBurst.speed: number 1e+39 is out of range for a float"},
        {"a wrong type", R"({"objects": [{"name": "A", "active": null}]})",
         "A: active: expected true or false, got null"},
    };
    for (const auto& c : cases) {
        write("scenes/Deep.json", c.text);
        const std::string errors = loadSceneErrors("Deep");
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << ":\n" << errors;
        EXPECT_TRUE(validUtf8(errors)) << c.what;
    }
}

// A document handed to parseScene() has not been through the text parser, so the bracket limit of
// 64 does not apply to it. The scene reader keeps its own bound, counted in objects: 32 levels.
TEST_F(ContentInput, ObjectsBuiltInMemoryAreDepthBoundedToo) {
    Json doc = Json::object({{"objects", Json::array()}});
    doc["objects"].push_back(deepObjects(20000));
    ContentLoader loader(root_.string());
    std::vector<ObjectDesc> roots;
    std::vector<ContentError> errors;
    EXPECT_FALSE(loader.parseScene(doc, "memory.json", roots, errors));
    // Stops here if there is no error, because the next line reads the first one.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].text().find("objects nested deeper than 32 levels"), std::string::npos) << errors[0].text();
}

TEST_F(ContentInput, TemplatesNestingTemplatesWithoutEndAreCut) {
    // T0 holds T1 holds T2 ... each file small and shallow, the chain long.
    for (int i = 0; i < 40; ++i)
        write("templates/T" + std::to_string(i) + ".json",
              "{\"name\": \"T\", \"children\": [{\"template\": \"T" + std::to_string(i + 1) + "\"}]}");
    // Ends the chain, so that T0 to T40 is a finite run of 41 templates. It is refused for its
    // length alone, not for a missing file or a cycle.
    write("templates/T40.json", R"({"name": "end"})");
    ContentLoader loader(root_.string());
    std::vector<ContentError> errors;
    EXPECT_EQ(loader.loadTemplate("T0", errors), nullptr);
    std::string all;
    for (const auto& e : errors) all += e.text() + "\n";
    EXPECT_NE(all.find("templates nested more than 16 deep"), std::string::npos) << all;
    // A chain within the bound still loads.
    ContentLoader fresh(root_.string());
    errors.clear();
    // T30 to T40 is 11 templates, under the bound of 16. A new loader is used so that nothing kept
    // from the refused chain can affect the result.
    EXPECT_NE(fresh.loadTemplate("T30", errors), nullptr);
}

}  // namespace
}  // namespace wg::test
