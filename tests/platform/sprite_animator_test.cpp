#include "platform/sprite_animator.h"

#include <cmath>

#include "platform/probe.h"
#include "platform/sprite.h"

namespace zh::test {
namespace {

class AnimatorTest : public EngineTest {
 protected:
  // A fresh running scene with one animated object playing the clip.
  SpriteAnimator* Animated(double fps, bool loop, int frames) {
    auto scene = std::make_unique<Scene>(engine, "Animated");
    AnimationClip clip;
    clip.name = "c";
    for (int i = 0; i < frames; ++i) clip.frames.push_back("f" + std::to_string(i));
    clip.fps = fps;
    clip.loop = loop;
    scene->AddClip(clip);
    SceneObject* o = scene->CreateObject("Animated");
    o->AddComponent<Sprite>();
    auto* a = o->AddComponent<SpriteAnimator>();
    a->onComplete = [this](const std::string& name) { completed.push_back(name); };
    engine.AdoptScene(std::move(scene));
    a->Play("c");
    return a;
  }
  std::vector<std::string> completed;
};

// A fast clip or a huge time step advances by whole frames in one go: stepping frame by frame
// through 10^14 frames would hang the game. Steps and times are powers of two, so the sums are exact.
TEST_F(AnimatorTest, LargeStepsAdvanceByWholeFramesAtOnce) {
  const double huge = std::ldexp(1.0, 50) + 2;  // 1/16 s of it is 2^49 + 1 frames at 8 fps
  struct Case {
    const char* what;
    double fps;
    bool loop;
    int frames;
    double timeScale;
    int frame;
    bool finished;
  } cases[] = {
      {"one frame's worth", 8, true, 4, 2, 1, false},
      {"a time scale of 1e15", 8, true, 4, huge, 1, false},
      {"a clip that ends", 8, false, 4, huge, 3, true},
      {"exactly to the last frame", 16, false, 4, 3, 3, false},
      {"an absurd fps", 1e300, false, 3, 1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    completed.clear();
    SpriteAnimator* a = Animated(c.fps, c.loop, c.frames);
    engine.SetTimeScale(c.timeScale);
    engine.Frame(1.0 / 16);
    EXPECT_EQ(a->Frame(), c.frame);
    EXPECT_EQ(a->object().GetComponent<Sprite>()->sprite, "f" + std::to_string(c.frame));
    EXPECT_EQ(a->IsPlaying(), !c.finished);
    EXPECT_EQ(completed, c.finished ? std::vector<std::string>{"c"} : std::vector<std::string>{});
    engine.SetTimeScale(1);
  }
}

}  // namespace
}  // namespace zh::test
