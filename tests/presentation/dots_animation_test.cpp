// The loading dots count in half seconds of real time, whatever the game's time scale.
#include "presentation/dots_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

class DotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    auto s = std::make_unique<Scene>(engine, "T");
    dotsObj = s->CreateObject("Dots");
    label = dotsObj->AddComponent<TextLabel>();
    dots = dotsObj->AddComponent<DotsAnimation>();
    engine.AdoptScene(std::move(s));
  }
  // The label at every half second of real time from now, over two rounds.
  std::vector<std::string> Shown() {
    std::vector<std::string> seen{label->text};
    for (int i = 0; i < 8; ++i) {
      for (int f = 0; f < 30; ++f) engine.Frame();
      seen.push_back(label->text);
    }
    return seen;
  }
  Engine engine;
  SceneObject* dotsObj = nullptr;
  TextLabel* label = nullptr;
  DotsAnimation* dots = nullptr;
};

TEST_F(DotsTest, CountsUpToThreeAndStartsOverEveryHalfSecondAtAnyScale) {
  const std::vector<std::string> expected{".", "..", "...", "", ".", "..", "...", "", "."};
  EXPECT_EQ(Shown(), expected);
  for (double scale : {0.3, 1e-9}) {
    SCOPED_TRACE(scale);
    dotsObj->SetActive(false);
    engine.SetTimeScale(scale);
    dotsObj->SetActive(true);  // one dot at once, again
    EXPECT_EQ(Shown(), expected);
  }
}

TEST_F(DotsTest, SwitchedOffItStops) {
  for (int f = 0; f < 40; ++f) engine.Frame();
  ASSERT_EQ(label->text, "..");
  dotsObj->SetActive(false);
  EXPECT_FALSE(dots->IsRoutineRunning("DotsAnim"));
  for (int f = 0; f < 60; ++f) engine.Frame();
  EXPECT_EQ(label->text, "..");
}

}  // namespace
}  // namespace zh
