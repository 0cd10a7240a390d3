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
  ScriptDriverTest() {
    RegisterGame();
    RegisterTestTypes();
    Trace().clear();
    Log::Clear();
    root_ = fs::temp_directory_path() / ("zh_script_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "scenes");
    std::ofstream(root_ / "scenes" / "Probes.json") << R"({"objects": [
      {"name": "Holder", "components": {"TestProbe": {"tag": "holder", "other": "@Button",
                                                       "list": ["@Button", "@Group/Item"]}}},
      {"name": "Button", "components": {"TestProbe": {"tag": "button", "listenTaps": true},
                                        "BoxCollider": {"size": [2, 2, 0.2]}}},
      {"name": "Group", "position": [5, 0, 0], "children": [
        {"name": "Item", "components": {"BoxCollider": {}}},
        {"name": "Twin"}]},
      {"name": "Twin", "active": false}
    ]})";
    EngineConfig cfg;
    cfg.assetRoots = {root_.string(), ZH_ASSETS_DIR};
    engine_ = std::make_unique<Engine>(cfg);
  }
  ~ScriptDriverTest() override {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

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
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    ASSERT_TRUE(j.is_object()) << line;
    printed.push_back(j);
  }
  ASSERT_EQ(printed.size(), 4u);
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
  };
  for (const auto& [line, name] : cases) {
    engine_->store().DeleteAll();
    int rc = Run(std::string("load Demo\n") + line + "\nstore set After 1\n");
    EXPECT_EQ(rc, 2) << line;
    const std::string err = err_.str();
    EXPECT_NE(err.find("line 2"), std::string::npos) << line << " -> " << err;
    EXPECT_NE(err.find(name), std::string::npos) << line << " -> " << err;
    EXPECT_FALSE(engine_->store().HasKey("After")) << line;
  }
}

TEST_F(ScriptDriverTest, ShotWithoutTheScreenBackEndIsAClearError) {
  int rc = Run("load Demo\nshot out.png\n");
  EXPECT_EQ(rc, 2);
  EXPECT_NE(err_.str().find("line 2"), std::string::npos);
  EXPECT_NE(err_.str().find("--render"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists("out.png"));
}

TEST_F(ScriptDriverTest, NamesResolveByPathUniqueNameAndReferenceField) {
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
  EXPECT_EQ(Run("load Probes\nset Group/Twin.active false\nexpect active Twin true\n"), 2) << out_.str();
  EXPECT_NE(err_.str().find("Twin"), std::string::npos);
  EXPECT_EQ(Run("load Probes\nexpect active TestProbe.list[7] true\n"), 2);
  EXPECT_EQ(Run("load Probes\nset TestProbe.other \"@Nowhere\"\n"), 2);
  EXPECT_NE(err_.str().find("Nowhere"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace zh::test
