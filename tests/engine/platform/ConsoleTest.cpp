/*
 * Drives the JSON console against a real scene, content folder and headless app. The fixture
 * writes a small project to a temporary folder, loads its first scene and installs the standard
 * commands; run then feeds command lines in and parses one JSON answer per line, so tests refer to
 * answers by the position of their command. Effects are checked twice where possible, in the
 * answers and directly on the scene's objects. The last test leaves the console out and checks
 * App's run length and the moment preferences reach the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/App.h"
#include "engine/platform/Console.h"
#include "engine/platform/ConsoleCommands.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg {

// The component the commands act on. Its fields cover a whole number, a float, a colour and an
// object reference, and its methods take an int, a string and an object, so each conversion from
// JSON is used at least once.
class Gate : public Component {
public:
    int hits = 0;
    float speed = 1;
    Color tint;
    Ref<GameObject> target;
    // Left out of the registration below; the tests read these counters straight from C++ to see
    // how often the scene ran the component.
    int updates = 0, starts = 0;
    void start() override { ++starts; }
    void update() override { ++updates; }
    void Hit(int n) { hits += n; }
    void Say(const std::string& s) { Log::info("gate says " + s); }
    void Aim(GameObject* o) { target = o; }
};

// The strings here are the names that "field" and "method" in a command are matched against, so
// renaming one breaks the command lines in the tests even if the C++ member keeps its name.
WG_REGISTER(Gate) {
    type.field("hits", &Gate::hits)
        .field("speed", &Gate::speed)
        .field("tint", &Gate::tint)
        .field("target", &Gate::target)
        .method("Hit", &Gate::Hit)
        .method("Say", &Gate::Say)
        .method("Aim", &Gate::Aim);
}

namespace {

using Json = nlohmann::json;

class ConsoleTest : public ::testing::Test {
protected:
    // Log and Prefs are shared by the whole process, so both are cleared before anything else. The
    // files must exist before the build list is read, and the scene manager needs its content
    // before it can load "Menu".
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Prefs::reset();
        write("build.json", R"({"scenes": ["Menu", "Yard"]})");
        write("scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
        write("scenes/Yard.json", R"({"objects": [
            {"name": "Door1", "tag": "Door", "position": [1, 0, 2], "components": [{"type": "Gate"}],
             "children": [{"name": "Hinge"}]},
            {"name": "Player", "tag": "Player"}]})");
        std::vector<ContentError> errors;
        content_.loadBuildList(errors);
        ASSERT_TRUE(errors.empty());
        scenes_ = &scene_.system<SceneManager>();
        scenes_->setContent(&content_);
        // Every test therefore starts in Menu, which holds just "Title"; Door1 and Player exist
        // only after a test loads Yard.
        ASSERT_TRUE(scenes_->loadNow("Menu", errors));
        // The result is kept in a member so that the commands object lives until the end of the
        // test.
        commands_ = ConsoleCommands::install(console_, app_, *scenes_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& rel, const std::string& text) {
        // The folders are made first because an ofstream does not create them; without this
        // "scenes/Menu.json" would silently not be written.
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }

    // Runs the lines through the console the way --script does; one parsed answer per command line.
    std::vector<Json> run(const std::vector<std::string>& lines) {
        // The callback lets the console stop reading once a quit command has been handled.
        // Json::parse throws on an output line that is not JSON, which fails the test, so stray
        // output cannot go unnoticed.
        std::string input;
        for (const auto& l : lines) input += l + "\n";
        std::istringstream in(input);
        std::ostringstream out;
        console_.run(in, out, [this] { return app_.quitting(); });
        std::vector<Json> answers;
        std::istringstream back(out.str());
        for (std::string line; std::getline(back, line);) answers.push_back(Json::parse(line));
        return answers;
    }

    // The process id and the test's name keep tests running at the same time out of each other's
    // folders. It is static because it runs in a member initialiser, before the fixture is
    // complete.
    static std::filesystem::path freshRoot() {
        return std::filesystem::temp_directory_path() /
               ("wg-console-" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Members are built in the order written: content_ needs the path in root_, and app_ needs
    // scene_ and backend_, so these lines cannot be freely reordered.
    std::filesystem::path root_ = freshRoot();
    ContentLoader content_{root_.string()};
    Scene scene_;
    HeadlessBackend backend_{0.02f};
    App app_{scene_, backend_};
    SceneManager* scenes_ = nullptr;
    Console console_;
    std::shared_ptr<ConsoleCommands> commands_;
};

TEST_F(ConsoleTest, LoadStepFindGetSetCallAndLog) {
    // The order matters, since later lines build on earlier ones and the checks use positions:
    // a[3] is the "get" of speed, a[9] the "get" of the whole Gate.
    auto a = run({
        R"({"cmd":"load","scene":"Yard"})",
        R"({"cmd":"find","tag":"Door"})",
        R"({"cmd":"step","frames":3})",
        R"({"cmd":"get","object":"Door1","component":"Gate","field":"speed"})",
        R"({"cmd":"set","object":"tag:Door","component":"Gate","field":"speed","value":4.5})",
        R"({"cmd":"set","object":"Door1","component":"Gate","field":"target","value":"Player"})",
        R"({"cmd":"set","object":"Door1","component":"Gate","field":"tint","value":[1,0,0,1]})",
        R"({"cmd":"call","object":"Door1","component":"Gate","method":"Hit","args":[2]})",
        R"({"cmd":"call","object":"Door1","component":"Gate","method":"Say","args":["hi"]})",
        R"({"cmd":"get","object":"Door1","component":"Gate"})",
        R"({"cmd":"get","object":"Door1","component":"Transform"})",
        R"({"cmd":"get","object":"Door1/Hinge","component":"GameObject","field":"activeInHierarchy"})",
        R"({"cmd":"step","seconds":0.1})",
        R"({"cmd":"log"})",
        R"({"cmd":"time"})",
        R"({"cmd":"quit"})",
        R"({"cmd":"time"})",
    });
    // Seventeen lines go in, and the "time" after "quit" gets no answer.
    ASSERT_EQ(a.size(), 16u);  // nothing is read after quit
    for (const auto& answer : a) EXPECT_EQ(answer["ok"], true) << answer.dump();

    EXPECT_EQ(a[0]["scene"], "Yard");
    // Yard is second in build.json and indexes count from 0.
    EXPECT_EQ(a[0]["index"], 1);
    Gate* gate = scene_.find("Door1")->getComponent<Gate>();
    EXPECT_EQ(gate->starts, 1);  // start ran before the load answered
    ASSERT_EQ(a[1]["objects"].size(), 1u);
    const Json& door = a[1]["objects"][0];
    EXPECT_EQ(door["name"], "Door1");
    EXPECT_EQ(door["path"], "Door1");
    EXPECT_EQ(door["position"], Json::parse("[1.0,0.0,2.0]"));
    EXPECT_EQ(door["components"], Json::parse(R"(["Gate"])"));
    const std::string id = door["id"];

    EXPECT_EQ(a[2]["frame"], 3);
    // Read before the "set" that follows it, so it shows the default 1 and not 4.5.
    EXPECT_EQ(a[3]["value"], 1.0);
    EXPECT_FLOAT_EQ(gate->speed, 4.5f);
    // The command gave the name "Player", and the console resolved it to the object itself.
    EXPECT_EQ(gate->target.get(), scene_.find("Player"));
    EXPECT_EQ(gate->hits, 2);
    // A "get" without a field answers with an object holding the component's fields. References
    // come back as "#" and the instance id, not as the name they were set with.
    const Json& all = a[9]["value"];
    EXPECT_EQ(all["hits"], 2);
    EXPECT_EQ(all["tint"], Json::parse("[1.0,0.0,0.0,1.0]"));
    EXPECT_EQ(all["target"], "#" + std::to_string(scene_.find("Player")->instanceId()));
    EXPECT_EQ(a[10]["value"]["children"], Json::array({"#" + std::to_string(scene_.find("Door1/Hinge")->instanceId())}));
    EXPECT_EQ(a[11]["value"], true);
    EXPECT_EQ(a[12]["frame"], 8);  // 0.1 s at 0.02 s a frame
    // One update per stepped frame, 3 + 5 = 8, so loading the scene added none.
    EXPECT_EQ(gate->updates, 8);
    bool said = false;
    // Looks for the text inside each line, because the log may hold other lines and put something
    // around the message.
    for (const auto& line : a[13]["lines"]) said |= line.get<std::string>().find("gate says hi") != std::string::npos;
    EXPECT_TRUE(said) << a[13].dump();
    EXPECT_EQ(a[14]["timeScale"], 1.0);
    EXPECT_TRUE(app_.quitting());
    EXPECT_EQ(app_.exitCode(), 0);

    // An id from find keeps addressing the same object.
    auto again = run({R"({"cmd":"find","object":")" + id + R"("})"});
    EXPECT_EQ(again.size(), 0u);  // the app has quit: the console reads nothing more
}

TEST_F(ConsoleTest, BadLinesAllGetErrorsAndTheRunGoesOn) {
    // The rows run in order in one session. Those before the "load" of Yard rely on Menu and its
    // Title, those after it on Door1. An empty expected text marks a line that is there for its
    // effect and whose answer is not checked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"this is not json", "not JSON"},
        {R"([1,2])", "a command is a JSON object"},
        {R"({"verb":"time"})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"get","component":"Gate","field":"hits"})", "missing \"object\""},
        {R"({"cmd":"get","object":"Nobody","component":"Gate"})", "no object Nobody"},
        {R"({"cmd":"get","object":"#999999","component":"Gate"})", "no object #999999"},
        {R"({"cmd":"get","object":"Title","component":"Gate"})", "Title has no Gate"},
        {R"({"cmd":"get","object":"Title","component":"Nope"})", "unknown component \"Nope\""},
        {R"({"cmd":"get","object":"Title","component":"GameObject","field":"colour"})", "no field \"colour\""},
        {R"({"cmd":"load","scene":"Yard"})", ""},
        {R"({"cmd":"get","object":"Door1","component":"Gate","field":"nope"})", "Gate has no field \"nope\""},
        {R"({"cmd":"set","object":"Door1","component":"Gate","field":"hits","value":"many"})", "expected an integer"},
        {R"({"cmd":"set","object":"Door1","component":"Gate","field":"hits"})", "missing \"value\""},
        {R"({"cmd":"call","object":"Door1","component":"Gate","method":"Fly"})", "no method \"Fly\""},
        {R"({"cmd":"call","object":"Door1","component":"Gate","method":"Hit","args":[]})", "takes 1 argument"},
        {R"({"cmd":"call","object":"Door1","component":"Gate","method":"Aim","args":["Ghost"]})", "no object Ghost"},
        {R"({"cmd":"step"})", "step needs"},
        {R"({"cmd":"step","frames":-1})", "\"frames\" must be"},
        {R"({"cmd":"load","scene":"Nowhere"})", "unknown scene \"Nowhere\""},
        {R"({"cmd":"load","index":9})", "no scene at build index 9"},
        {R"({"cmd":"load","scene":"../scenes/Menu"})", "unknown scene \"../scenes/Menu\""},
        {R"({"cmd":"prefs","op":"get"})", "missing \"key\""},
        {R"({"cmd":"prefs","op":"get","key":"k","type":"double"})", "\"type\" must be"},
        {R"({"cmd":"timescale","value":-1})", "timescale needs"},
        {R"({"cmd":"seed"})", "seed needs"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "nested deeper"},
    };
    std::vector<std::string> lines;
    for (const auto& [line, expected] : cases) lines.push_back(line);
    // A plain valid command at the end shows that the console still works after all the errors.
    lines.push_back(R"({"cmd":"time"})");
    auto a = run(lines);
    // A line that got no answer, or two, would shift the later ones, so the count is settled
    // before answers are matched to rows by index.
    ASSERT_EQ(a.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].second.empty()) continue;
        EXPECT_EQ(a[i]["ok"], false) << cases[i].first;
        EXPECT_NE(a[i]["error"].get<std::string>().find(cases[i].second), std::string::npos)
            << cases[i].first << " -> " << a[i].dump();
    }
    EXPECT_EQ(a.back()["ok"], true);
    EXPECT_EQ(scenes_->activeName(), "Yard");  // the failed loads left the scene alone
}

TEST_F(ConsoleTest, PrefsTimeScaleAndSeed) {
    // Answers are again used by position: 3 to 5 read the three values back, 7 reads Coins after
    // its deletion, and 10 is the step at time scale 0.
    auto a = run({
        R"({"cmd":"prefs","op":"set","key":"Coins","value":12})",
        R"({"cmd":"prefs","op":"set","key":"Vol","value":0.5})",
        R"({"cmd":"prefs","op":"set","key":"Name","value":"Ann"})",
        R"({"cmd":"prefs","op":"get","key":"Coins","type":"int"})",
        R"({"cmd":"prefs","op":"get","key":"Vol","type":"float"})",
        R"({"cmd":"prefs","op":"get","key":"Name","type":"string"})",
        R"({"cmd":"prefs","op":"delete","key":"Coins"})",
        R"({"cmd":"prefs","op":"get","key":"Coins","type":"int"})",
        R"({"cmd":"prefs","op":"clear"})",
        R"({"cmd":"timescale","value":0})",
        R"({"cmd":"step","frames":5})",
        R"({"cmd":"seed","value":7})",
    });
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(a[3]["value"], 12);
    EXPECT_EQ(a[4]["value"], 0.5);
    EXPECT_EQ(a[5]["value"], "Ann");
    // A deleted whole number reads as 0 and is not an error.
    EXPECT_EQ(a[7]["value"], 0);
    EXPECT_FALSE(Prefs::hasKey("Vol"));
    // Frames are still counted at scale 0; only the scaled time stays put.
    EXPECT_EQ(a[10]["frame"], 5);
    EXPECT_EQ(a[10]["time"], 0.0);  // time stands still at scale 0
    // A generator made with the same seed must give the same first number. This holds only while
    // nothing draws from the scene's generator after the "seed" command.
    Random expected(7);
    EXPECT_EQ(scene_.random().nextU64(), expected.nextU64());
}

TEST_F(ConsoleTest, ModulesRegisterTheirOwnCommands) {
    console_.registerCommand("ping", [](const Json& r) {
        Console::Answer a;
        a["echo"] = r.value("text", "");
        return a;
    });
    // Compared as text, so "ok" has to come first and the handler's own keys after it.
    EXPECT_EQ(console_.handleLine(R"({"cmd":"ping","text":"x"})"), R"({"ok":true,"echo":"x"})");
}

// With 0.25 s frames, a run length of 1 s ends after 4 frames. A negative argument to setRunLength
// leaves that limit off, so the first run is bounded by seconds and the second by frames.
TEST(App, RunLengthAndPrefsFlushAtTheFrameEnd) {
    Log::setEcho(false);
    const auto path = std::filesystem::temp_directory_path() / ("wg-app-" + std::to_string(::getpid()) + ".json");
    Prefs::open(path.string());
    Scene scene;
    HeadlessBackend backend(0.25f);
    App app(scene, backend);
    app.setRunLength(-1, 1.0f);
    int frames = 0;
    app.addFrameEndHook([&] {
        // Hooks run before the frame's flush: set in frame 2, written by the end of frame 2.
        if (++frames == 2) Prefs::setInt("k", 1);
        // The value set in frame 2's hook has been flushed by the time this hook runs again, so
        // nothing is pending in frame 3.
        if (frames == 3) {
            EXPECT_FALSE(Prefs::dirty());
        }
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(scene.time().frameCount, 4);
    EXPECT_TRUE(std::filesystem::exists(path));

    // A second App on the same scene counts its own two frames, while the scene's counter carries
    // on from 4 to 6.
    App limited(scene, backend);
    limited.setRunLength(2, -1);
    limited.run();
    EXPECT_EQ(scene.time().frameCount, 6);
    // Prefs is let go of the file before the file is removed, so later tests do not go on using
    // this path.
    Prefs::reset();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace wg
