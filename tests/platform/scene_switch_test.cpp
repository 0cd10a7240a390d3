// One scene at a time: a second request while one is on its way is ignored,
// and nothing of a replaced scene runs, hears input or is drawn afterwards.
#include <filesystem>
#include <fstream>

#include "platform/probe.h"

namespace zh::test {
namespace {

namespace fs = std::filesystem;

class SceneSwitchTest : public ::testing::Test {
 protected:
  SceneSwitchTest() {
    RegisterTestTypes();
    Trace().clear();
    Log::Clear();
    root_ = fs::temp_directory_path() / ("zh_switch_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "scenes");
    for (const char* name : {"A", "B", "C"}) {
      std::string tag = name;
      tag[0] = static_cast<char>(tag[0] - 'A' + 'a');
      std::ofstream(root_ / "scenes" / (std::string(name) + ".json"))
          << R"({"objects": [{"name": "Button", "components": {"BoxCollider": {"size": [4, 4, 1]},
               "TestProbe": {"tag": ")"
          << tag << R"(", "listenTaps": true}}}]})";
    }
    EngineConfig cfg;
    cfg.assetRoots = {root_.string()};
    cfg.fallbackScene = "A";
    engine_ = std::make_unique<Engine>(cfg);
  }
  ~SceneSwitchTest() override {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  Probe& Current() { return *engine_->scene()->FindComponent<Probe>(); }

  fs::path root_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(SceneSwitchTest, ASecondRequestWhileOneIsOnItsWayIsIgnoredAndLogged) {
  Engine& engine = *engine_;
  ASSERT_TRUE(engine.LoadScene("A"));
  const uint64_t before = engine.sceneSwitches();
  // Two ways out in one frame (a doubled tap, a timed call and a button), and
  // one more from the old scene as it is switched off.
  Current().onUpdate = [&](Probe&) {
    engine.RequestScene("B");
    engine.RequestScene("C");
  };
  Current().onDisable = [&](Probe&) { engine.RequestScene("C"); };
  engine.Frame();
  ASSERT_NE(engine.scene(), nullptr);
  EXPECT_EQ(engine.scene()->name(), "B");
  EXPECT_EQ(engine.sceneSwitches(), before + 1);
  EXPECT_TRUE(Log::Contains("scene \"C\" asked for while \"B\" is being replaced; ignored"));
  EXPECT_TRUE(Log::Contains("scene \"C\" asked for while \"A\" is being replaced; ignored"));
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_EQ(engine.scene()->name(), "B");
  EXPECT_EQ(engine.sceneSwitches(), before + 1);
  EXPECT_TRUE(TraceOf("c.").empty());

  // The new scene may leave again on a request of its own.
  engine.RequestScene("C");
  engine.Frame();
  EXPECT_EQ(engine.scene()->name(), "C");
}

TEST_F(SceneSwitchTest, NothingOfAReplacedSceneRunsOrHearsInputAfterwards) {
  Engine& engine = *engine_;
  ASSERT_TRUE(engine.LoadScene("A"));
  Probe& a = Current();
  a.StartRoutine("EveryFrame");
  a.Invoke("A", 0.2);
  bool tweened = false;
  engine.scene()->tweens().Value(a.object(), 0, 1, {.time = 0.2, .onComplete = [&] { tweened = true; }});
  // A press that begins in the old scene...
  Vec2 at = engine.WorldToScreen({0, 0, 0});
  engine.input().PointerDown(at.x, at.y);
  a.onUpdate = [&](Probe&) { engine.RequestScene("B"); };
  engine.Frame();
  ASSERT_EQ(engine.scene()->name(), "B");
  Trace().clear();
  // ...and ends in the new one is no tap there.
  engine.input().PointerUp(at.x, at.y);
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_TRUE(TraceOf("a.").empty()) << TraceOf("a.").front();
  EXPECT_FALSE(tweened);
  EXPECT_TRUE(TraceOf("b.tap").empty());
  EXPECT_EQ(Current().count, 0);

  // A fresh tap there is heard once, by the new scene alone.
  engine.input().PointerDown(at.x, at.y);
  engine.Frame();
  engine.input().PointerUp(at.x, at.y);
  engine.Frame();
  EXPECT_EQ(TraceOf("b.tap").size(), 1u);
  EXPECT_EQ(Current().count, 1);
  EXPECT_TRUE(TraceOf("a.").empty());
}

TEST_F(SceneSwitchTest, LeavingForAnUnshippedSceneFallsBackOnceAndKeepsNoRequest) {
  Engine& engine = *engine_;
  ASSERT_TRUE(engine.LoadScene("B"));
  const uint64_t before = engine.sceneSwitches();
  Current().onUpdate = [&](Probe&) {
    engine.RequestScene("MainMenu");
    engine.RequestScene("C");
  };
  engine.Frame();
  EXPECT_EQ(engine.scene()->name(), "A");
  EXPECT_EQ(engine.sceneSwitches(), before + 1);
  EXPECT_TRUE(engine.pendingScene().empty());
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneSwitches(), before + 1);
}

}  // namespace
}  // namespace zh::test
