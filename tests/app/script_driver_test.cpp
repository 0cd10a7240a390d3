/*
 * Feeds short scripts to a ScriptDriver and checks three things: the returned code, the text in
 * the output and error streams, and the state the engine is left in. Code 0 means that all went
 * well, 1 that an expect failed but the script ran to its end, and 2 that a bad line stopped it.
 * Each Run makes a new driver over the same engine, so scene, store and input carry over within a
 * test. That is why most scripts begin with a load, and why some tests can prepare the scene in
 * one Run and act on it in the next.
 */
#include "app/script_driver.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_types.h"
#include "platform/probe.h"
#include "platform/store.h"

namespace zh::test {
namespace {

namespace fs = std::filesystem;

// Runs scripts against the shipped Demo scene and a fixture scene of probes.
class ScriptDriverTest : public ::testing::Test {
 protected:
  // The types are registered before a scene is loaded, because the fixture scene names TestProbe.
  // The trace and the log are global and are emptied so that nothing from an earlier test shows
  // up.
  ScriptDriverTest() {
    RegisterGame();
    RegisterTestTypes();
    Trace().clear();
    Log::Clear();
    root_ = fs::temp_directory_path() / ("zh_script_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "scenes");
    // The names are chosen for the lookup tests. Twin exists twice but is active only inside
    // Group, while both Pairs are active, so the first can be told apart and the second cannot.
    // Group stands at x = 5, which makes local and world positions of its children differ.
    std::ofstream(root_ / "scenes" / "Probes.json") << R"({"objects": [
      {"name": "Holder", "components": {"TestProbe": {"tag": "holder", "other": "@Button",
                                                       "list": ["@Button", "@Group/Item"]}}},
      {"name": "Button", "components": {"TestProbe": {"tag": "button", "listenTaps": true},
                                        "BoxCollider": {"size": [2, 2, 0.2]}}},
      {"name": "Group", "position": [5, 0, 0], "children": [
        {"name": "Item", "components": {"BoxCollider": {}}},
        {"name": "Twin"},
        {"name": "Pair"}]},
      {"name": "Twin", "active": false},
      {"name": "Pair"}
    ]})";
    EngineConfig cfg;
    // Two roots: the scratch directory holds Probes and the shipped assets hold Demo.
    cfg.assetRoots = {root_.string(), ZH_ASSETS_DIR};
    engine_ = std::make_unique<Engine>(cfg);
  }
  ~ScriptDriverTest() override {
    // The engine goes first, while the files under its asset root still exist.
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Empties both streams first, so a check after it sees the output of this run alone. Lines are
  // counted within the given text, starting from 1.
  int Run(const std::string& script) {
    out_.str("");
    err_.str("");
    ScriptDriver driver(*engine_, out_, err_);
    std::istringstream in(script);
    return driver.Run(in, "test.script");
  }

  fs::path root_;
  std::unique_ptr<Engine> engine_;
  std::ostringstream out_, err_;
};

TEST_F(ScriptDriverTest, EveryCommandRunsOnTheDemoScene) {
  // At a time scale of 0.5 the one second of "run 1" moves Time.time by 0.5. Star is switched on
  // again before that, as the later press and tap need it. The four print commands at the end give
  // the lines that are parsed below.
  int rc = Run(R"(# a comment line
seed 7
load Demo
expect active Star true
expect text Title "Жоврак: Погоня по деревне"
set Star.position 1 2 3
expect Star.position 1 2 3
expect Star.worldPosition 1 2 3
set Star.Sprite.sortingOrder 7
expect Star.Sprite.sortingOrder 7
set Title.TextLabel.text "Два слова"
expect text Title "Два слова"
expect "Main Camera.Camera.orthographicSize" 5
set Star.active false
expect active Star false
set Star.active true
set Time.timeScale 0.5
run 1
expect Time.timeScale 0.5
expect Time.time 0.5
store set GameMoney 50
expect store GameMoney 50
store del GameMoney
expect absent GameMoney
store set A 1
store clear
expect absent A
tilt 0.5
type hello   # typed text
back
press Star
drag 0 0
release
tap Star
print store
print Star
print Time.timeScale
print Star.Sprite.sortingOrder
)");
  EXPECT_EQ(rc, 0) << err_.str() << out_.str();
  EXPECT_EQ(engine_->input().tilt, 0.5);
  EXPECT_EQ(engine_->scene()->Find("Star")->localPosition, (Vec3{1, 2, 3}));

  // print: one JSON object a line.
  std::istringstream lines(out_.str());
  std::string line;
  std::vector<nlohmann::json> printed;
  while (std::getline(lines, line)) {
    // With exceptions off, a bad line gives a discarded value, so the assertion can show the line
    // itself.
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    ASSERT_TRUE(j.is_object()) << line;
    printed.push_back(j);
  }
  ASSERT_EQ(printed.size(), 4u);
  // The script cleared the store before printing it; the result must still be an object and not
  // null.
  EXPECT_TRUE(printed[0]["store"].is_object());
  EXPECT_EQ(printed[1]["Star"]["name"], "Star");
  EXPECT_EQ(printed[1]["Star"]["components"]["Sprite"]["sortingOrder"], 7);
  EXPECT_EQ(printed[2]["Time.timeScale"], 0.5);
  EXPECT_EQ(printed[3]["Star.Sprite.sortingOrder"], 7);
}

TEST_F(ScriptDriverTest, AFailedExpectPrintsTheLineAndTheRunGoesOnToExitOne) {
  int rc =
      Run("load Demo\n"
          "expect store GameMoney 10\n"
          "expect active Star false\n"
          "expect Star.position -3 1 0\n"
          "expect Star.position 9 9 9\n"
          "store set Reached 1\n");
  EXPECT_EQ(rc, 1);
  const std::string out = out_.str();
  EXPECT_NE(out.find("FAIL line 2: "), std::string::npos) << out;
  EXPECT_NE(out.find("FAIL line 3: "), std::string::npos) << out;
  EXPECT_EQ(out.find("FAIL line 4"), std::string::npos) << out;
  EXPECT_NE(out.find("FAIL line 5: "), std::string::npos) << out;
  EXPECT_TRUE(engine_->store().HasKey("Reached"));
}

TEST_F(ScriptDriverTest, ABadLineStopsTheRunWithTwoNamingTheLineAndTheName) {
  // Each pair is a bad line and a piece of text its error must contain, mostly the name at fault.
  // They cover unknown commands, objects, components, fields and scenes, values that are malformed
  // or out of range, an unclosed quote and missing arguments.
  const std::pair<const char*, const char*> cases[] = {
      {"fly Star", "fly"},
      {"tap Nobody", "Nobody"},
      {"expect active Nobody true", "Nobody"},
      {"expect Star.Sprite.nothing 1", "nothing"},
      {"set Star.Gizmo.size 1", "Gizmo"},
      {"expect Nobody.position 1 2 3", "Nobody"},
      {"print Nobody", "Nobody"},
      {"load NoSuchScene", "NoSuchScene"},
      {"run soon", "run"},
      {"store set K many", "store"},
      {"store set K", "usage: store set KEY N | store del KEY | store clear"},
      {"seed 1e30", "seed"},
      {"seed -1", "seed"},
      {"set Time.timeScale 1e12", "Time.timeScale"},
      {"set Time.timeScale -1", "Time.timeScale"},
      {"tilt 5", "tilt"},
      {"expect text Title \"Жоврак", "quote"},
      {"swipe 0 0 1 1", "swipe X1 Y1 X2 Y2 SECONDS"},
      {"swipe 0 0 1 1 1e9", "swipe"},
      {"print Star[tag=x]", "no component type \"Star\""},
  };
  for (const auto& [line, name] : cases) {
    // The store outlives a Run, so an "After" left by one case would spoil the check of the next.
    engine_->store().DeleteAll();
    int rc = Run(std::string("load Demo\n") + line + "\nstore set After 1\n");
    EXPECT_EQ(rc, 2) << line;
    const std::string err = err_.str();
    EXPECT_NE(err.find("line 2"), std::string::npos) << line << " -> " << err;
    EXPECT_NE(err.find(name), std::string::npos) << line << " -> " << err;
    EXPECT_FALSE(engine_->store().HasKey("After")) << line;
  }
}

// The engine here has no renderer, so shot must stop the script, point to the --render option and
// leave no file behind.
TEST_F(ScriptDriverTest, ShotWithoutTheScreenBackEndIsAClearError) {
  int rc = Run("load Demo\nshot out.png\n");
  EXPECT_EQ(rc, 2);
  EXPECT_NE(err_.str().find("line 2"), std::string::npos);
  EXPECT_NE(err_.str().find("--render"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists("out.png"));
}

TEST_F(ScriptDriverTest, NamesResolveByPathUniqueNameAndReferenceField) {
  // A type name alone leads to Holder, the first object with a TestProbe, and a reference field
  // leads on to the object it holds. Button's count goes to 1 with tap and to 2 with press and
  // release, but stays at 2 when the finger is dragged away first. Item set to local 1 1 0 under
  // Group at 5 0 0 gives the world position 6 1 0.
  int rc = Run(R"(load Probes
expect TestProbe.tag holder
expect TestProbe.list[1] "@Group/Item"
expect active TestProbe.other true
tap TestProbe.other
expect Button.TestProbe.count 1
press Button
release
expect Button.TestProbe.count 2
press Button
drag 3 3
release
expect Button.TestProbe.count 2
set TestProbe.list[1].position 1 1 0
expect Group/Item.position 1 1 0
expect Item.worldPosition 6 1 0
expect active Twin true
expect active Group/Twin true
set Holder.TestProbe.list[0] "@Group/Twin"
expect TestProbe.list[0] "@Group/Twin"
set TestProbe.count 5
expect Holder.TestProbe.count 5
)");
  EXPECT_EQ(rc, 0) << err_.str() << out_.str();
  // With Group/Twin off as well, no active Twin is left to prefer, so the bare name becomes an
  // error and not a failed expect.
  EXPECT_EQ(Run("load Probes\nset Group/Twin.active false\nexpect active Twin true\n"), 2) << out_.str();
  EXPECT_NE(err_.str().find("Twin"), std::string::npos);
  // The list has two entries, so index 7 is a bad line, just like the unknown object in the next
  // script.
  EXPECT_EQ(Run("load Probes\nexpect active TestProbe.list[7] true\n"), 2);
  EXPECT_EQ(Run("load Probes\nset TestProbe.other \"@Nowhere\"\n"), 2);
  EXPECT_NE(err_.str().find("Nowhere"), std::string::npos) << err_.str();
}

TEST_F(ScriptDriverTest, AnAmbiguousNameIsTheSameErrorEverywhereAndNamesTheCandidates) {
  // Group/Twin is the only active "Twin": a name held by clones means the live one.
  EXPECT_EQ(Run("load Probes\nset TestProbe.other \"@Twin\"\nexpect TestProbe.other \"@Group/Twin\"\n"), 0)
      << err_.str() << out_.str();
  // Reading, tapping, setting a reference and setting a list entry must all go through the same
  // lookup, so one message is expected from all five lines, with the full paths of both objects.
  for (const char* line : {"print Pair", "tap Pair", "set TestProbe.other \"@Pair\"",
                           "set TestProbe.list[0] @Pair", "expect Pair.position 0 0 0"}) {
    EXPECT_EQ(Run(std::string("load Probes\n") + line + "\n"), 2) << line;
    EXPECT_NE(err_.str().find("Pair\" names 2 objects (Group/Pair, Pair)"), std::string::npos)
        << line << " -> " << err_.str();
  }
}

TEST_F(ScriptDriverTest, AComponentFieldPicksTheObject) {
  // The brackets choose among objects of one type by a field's value. Both taps land on Button,
  // once found by its own tag and once through Holder's reference, hence the counts 1 and 2.
  // Setting Holder's count to 7 then makes count=7 a way to find Holder.
  int rc = Run(R"(load Probes
tap TestProbe[tag=button]
expect Button.TestProbe.count 1
tap TestProbe[tag=holder].other
expect Button.TestProbe.count 2
set TestProbe[tag=holder].count 7
expect Holder.TestProbe.count 7
expect TestProbe[tag=holder].list[1] "@Group/Item"
expect TestProbe[count=7].position 0 0 0
expect active TestProbe[listenTaps=true] true
)");
  EXPECT_EQ(rc, 0) << err_.str() << out_.str();

  const std::pair<const char*, const char*> refused[] = {
      {"tap TestProbe[tag=nobody]",
       "no TestProbe has tag=nobody (there are Holder (tag=holder), Button (tag=button))"},
      {"print TestProbe[listenTaps=false].tag", "2 objects have a TestProbe with listenTaps=false"},
      {"print TestProbe[colour=red]", "TestProbe has no field \"colour\""},
  };
  for (const auto& [line, why] : refused) {
    // Turning Button's listenTaps off leaves it false on both probes, so the second case matches
    // two objects. The setting does no harm to the other two cases.
    EXPECT_EQ(Run(std::string("load Probes\nset Button.TestProbe.listenTaps false\n") + line + "\n"), 2)
        << line;
    EXPECT_NE(err_.str().find(why), std::string::npos) << line << " -> " << err_.str();
  }
}

TEST_F(ScriptDriverTest, SwipeMovesTheFingerInAStraightLineOverItsSeconds) {
  // Loaded in a run of its own, so that the probe can be hooked before the swipe starts; the next
  // script has no load, which would replace the scene and the hook with it.
  ASSERT_EQ(Run("load Probes\n"), 0) << err_.str();
  struct Seen {
    Vec2 pointer;
    bool held;
  };
  std::vector<Seen> seen;
  auto* probe = engine_->scene()->Find("Holder")->GetComponent<Probe>();
  // Notes the pointer once per frame, so the length of seen is the number of frames the swipe
  // took.
  probe->onUpdate = [&](Probe&) { seen.push_back({engine_->input().pointer, engine_->input().pointerHeld}); };
  ASSERT_EQ(Run("swipe -2 1 2 1 0.5\n"), 0) << err_.str();

  const Vec2 from = engine_->WorldToScreen({-2, 1, 0}), to = engine_->WorldToScreen({2, 1, 0});
  // Half a second at 60 frames a second is 30 moves, plus one frame for the finger going down and
  // one for it coming up: 32.
  ASSERT_EQ(seen.size(), 32u) << "down, 30 frames of moves, up";
  EXPECT_TRUE(seen.front().held);
  EXPECT_DOUBLE_EQ(seen.front().pointer.x, from.x);
  // Leaves out the first and last frames. From one move to the next x must grow, as the swipe goes
  // from -2 to 2, while y stays put.
  for (size_t i = 1; i + 1 < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].held) << i;
    EXPECT_GT(seen[i].pointer.x, seen[i - 1].pointer.x) << i;
    EXPECT_DOUBLE_EQ(seen[i].pointer.y, from.y) << i;
  }
  // Frame 0 is the press, so entry 30 is the last move and must reach the target exactly, before
  // the release in entry 31.
  EXPECT_DOUBLE_EQ(seen[30].pointer.x, to.x);
  EXPECT_FALSE(seen.back().held);
  EXPECT_EQ(Run("press Button\nswipe 0 0 1 1 0.1\n"), 2) << "a swipe starts with the finger up";
}

TEST_F(ScriptDriverTest, NullClearsAReferenceAndTextThatIsNotUtf8PrintsEscaped) {
  // The bytes FF and FE do not occur in UTF-8, and C3 opens a two-byte character that is cut short
  // here. JSON cannot carry them, so they are printed as the text of their hex codes. The last
  // line fails on purpose, to show how such a value looks in a FAIL message, which is why the code
  // is 1 and not 0.
  int rc =
      Run("load Probes\n"
          "set TestProbe.other null\n"
          "expect TestProbe.other null\n"
          "set Holder.TestProbe.peer @Button\n"
          "set Holder.TestProbe.peer null\n"
          "expect Holder.TestProbe.peer null\n"
          "set TestProbe.list[0] null\n"
          "expect TestProbe.list[0] null\n"
          "set TestProbe.tag \"\xff\xfe tag\"\n"
          "store set \"key\xc3\" 3\n"
          "print store\n"
          "print TestProbe.tag\n"
          "expect TestProbe.tag plain\n");
  EXPECT_EQ(rc, 1) << err_.str() << out_.str();
  EXPECT_FALSE(engine_->scene()->Find("Holder")->GetComponent<Probe>()->other);
  std::istringstream lines(out_.str());
  std::string line;
  std::vector<nlohmann::json> printed;
  // The FAIL line goes to the same stream but is not JSON, so it is passed over.
  while (std::getline(lines, line))
    if (line.rfind("FAIL", 0) != 0) printed.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(printed.size(), 2u) << out_.str();
  EXPECT_EQ(printed[0]["store"]["key\\xC3"], 3);
  EXPECT_EQ(printed[1]["TestProbe.tag"], "\\xFF\\xFE tag");
  // The backslash is doubled here because the message shows the value as a quoted JSON string,
  // whereas the checks above compare it after parsing.
  EXPECT_NE(out_.str().find("FAIL line 13: TestProbe.tag is \"\\\\xFF\\\\xFE tag\""), std::string::npos)
      << out_.str();
}

TEST_F(ScriptDriverTest, HelpAndTheReadmeListEveryCommand) {
  ASSERT_EQ(Run("help\n"), 0);
  std::ifstream in(std::string(ZH_ASSETS_DIR) + "/../README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  // Help and README are held against the same command table, so a new command needs its exact form
  // in the README too, or this test fails.
  for (const auto& u : ScriptDriver::Commands()) {
    EXPECT_NE(out_.str().find(u.form + "  — " + u.what), std::string::npos) << u.form;
    EXPECT_NE(readme.str().find(u.form), std::string::npos) << "README does not show \"" << u.form << "\"";
  }
}

}  // namespace
}  // namespace zh::test
