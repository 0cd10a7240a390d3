// Screen classes from the drawable size, and what a class's record does to its object.
#include "presentation/resolution_adapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// The screen class is held in a static, so it outlives any one engine. Resetting the statics
// before and after each test keeps one test's screen from deciding the class in the next.
class ResolutionAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
  }
  void TearDown() override { Types().ResetStatics(); }

  // The drawable size comes from the config, so a test that needs another screen builds another
  // engine.
  static std::unique_ptr<Engine> EngineOf(int w, int h) {
    EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    return std::make_unique<Engine>(config);
  }
};

// The longer side is divided by the shorter, so 2048x1536 and 1536x2048 share a class. The last
// rows sit on the bounds: 2150/1250 is 1.72 and already counts as 16:9, while 1343/1000 is still
// 4:3 and 1344/1000 is 16:11. A ratio of 2, as in 2160x1080, belongs to no named class.
TEST_F(ResolutionAdapterTest, ClassesByTheRatioOfTheLongerSide) {
  struct Case {
    int w, h;
    Resolution r;
  } cases[] = {
      {2048, 1536, Resolution::Screen4x3},
      {1536, 2048, Resolution::Screen4x3},
      {1280, 880, Resolution::Screen16x11},
      {1440, 960, Resolution::Screen3x2},
      {1280, 800, Resolution::Screen16x10},
      {1280, 768, Resolution::Screen5x3},
      {1024, 600, Resolution::Screen1024x600},
      {1920, 1080, Resolution::Screen16x9},
      {2160, 1080, Resolution::Other},
      {2400, 1080, Resolution::Other},
      // 1.72 in single precision lies just above 1.72: the bound is compared after widening.
      {2150, 1250, Resolution::Screen16x9},
      {1343, 1000, Resolution::Screen4x3},
      {1344, 1000, Resolution::Screen16x11},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolutionAdapter::Classify(c.w, c.h), c.r) << c.w << "x" << c.h;
}

// The first call classifies the screen and stores the result; the second engine's 16:9 size is
// ignored because a class is already stored.
TEST_F(ResolutionAdapterTest, TheClassIsTakenOnceAndKept) {
  auto engine = EngineOf(2048, 1536);
  EXPECT_EQ(ResolutionAdapter::resolution(*engine), Resolution::Screen4x3);
  EXPECT_EQ(ResolutionAdapter::_resolution, Resolution::Screen4x3);
  auto turned = EngineOf(1920, 1080);
  EXPECT_EQ(ResolutionAdapter::resolution(*turned), Resolution::Screen4x3);
}

// The input record, followed by what the object must look like afterwards: active, position and
// scale are expected results, not settings.
struct RecordCase {
  const char* what;
  int w, h;
  RResolutionAdapt record;  // placed in the 4:3 slot
  bool active;
  Vec3 position, scale;
};

// A record's position and scale have only x and y, and they replace the object's values while z
// stays: {4, -1} put on {1, 2, 3} gives {4, -1, 3}. The record's active flag decides whether it
// applies at all; its enabled flag decides whether the object stays on.
TEST_F(ResolutionAdapterTest, TheDevicesRecordMovesScalesOrHides) {
  const Vec3 at{1, 2, 3}, size{2, 2, 1};
  const RecordCase cases[] = {
      {"moves and scales",
       1024,
       768,
       {.active = true, .position = {4, -1}, .scale = {0.5, 0.75}},
       true,
       {4, -1, 3},
       {0.5, 0.75, 1}},
      {"switched off, moved, scale kept",
       1024,
       768,
       {.active = true, .enabled = false, .position = {-3, 1}, .scale = {0, 0}},
       false,
       {-3, 1, 3},
       size},
      {"an inactive record does nothing", 1024, 768, {.active = false, .position = {9, 9}}, true, at, size},
      {"another class's screen", 1280, 720, {.active = true, .position = {9, 9}}, true, at, size},
      {"a tall phone gets no record", 2160, 1080, {.active = true, .position = {9, 9}}, true, at, size},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for every row: with the 4:3 class kept from the first rows, the 1280x720 row would
    // take the 4:3 record and move.
    Types().ResetStatics();
    auto engine = EngineOf(c.w, c.h);
    auto s = std::make_unique<Scene>(*engine, "T");
    SceneObject* o = s->CreateObject("Thing");
    o->localPosition = at;
    o->localScale = size;
    SceneObject* child = s->CreateObject("Child", o);
    auto* adapter = o->AddComponent<ResolutionAdapter>();
    // The record must be in place before the scene is adopted. No frame runs before the checks, so
    // the adapter has done its work by the time AdoptScene returns.
    adapter->resolution4x3 = c.record;
    engine->AdoptScene(std::move(s));
    EXPECT_EQ(o->activeSelf(), c.active);
    EXPECT_EQ(child->activeSelf(), c.active) << "its children go off with it";
    EXPECT_EQ(o->localPosition, c.position);
    EXPECT_EQ(o->localScale, c.scale);
  }
}

TEST_F(ResolutionAdapterTest, EachRecordKnowsItsClassAndARecordOfAnUnknownClassStopsTheLoad) {
  Engine engine;
  ResolutionAdapter a;
  for (Resolution r :
       {Resolution::Screen4x3, Resolution::Screen16x11, Resolution::Screen3x2, Resolution::Screen16x10,
        Resolution::Screen5x3, Resolution::Screen1024x600, Resolution::Screen16x9}) {
    // Even on an adapter built without scene data, each record carries its own class.
    ASSERT_NE(a.RecordFor(r), nullptr);
    EXPECT_EQ(a.RecordFor(r)->resolution, r);
  }
  // An unlisted screen has no record, so whoever asks for one has to be ready for null.
  EXPECT_EQ(a.RecordFor(Resolution::Other), nullptr);

  // The class name in the data is one the enum does not have. The load must fail rather than fall
  // back to a default, and the error names both the object and the bad value.
  const std::string text = R"({"objects": [{"name": "Coins", "components": {"ResolutionAdapter": {
      "resolution4x3": {"active": true, "resolution": "Screen21x9", "position": [1, 2]}}}}]})";
  std::vector<std::string> errors;
  auto scene = LoadSceneFromText(engine, "T", text, "T.json", errors);
  EXPECT_FALSE(scene);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("Coins"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("Screen21x9"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace zh
