// The small mover: along its own z at game-time speed, gone after two seconds of real time.
#include "weapons/bullet.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace zh {
namespace {

TEST(Bullet, MovesAlongItsZInGameTimeAndGoesAfterTwoRealSeconds) {
  RegisterGame();
  // The slower scale tells the clocks apart: the distance shrinks to 0.3, the lifetime does not.
  for (double scale : {1.0, 0.3}) {
    SCOPED_TRACE(scale);
    Engine engine;
    auto s = std::make_unique<Scene>(engine, "Bullet");
    SceneObject* o = s->CreateObject("Shot");
    o->localPosition = {1, 2, -3};
    o->AddComponent<Bullet>();
    engine.AdoptScene(std::move(s));
    // Held as a reference because it turns false once the object is gone, where the raw pointer
    // would dangle.
    ObjectRef ref = o->Ref();
    engine.SetTimeScale(scale);
    for (int i = 0; i < 60; ++i) engine.Frame();
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->localPosition.z, -3 + Bullet::kSpeed * scale, 1e-9) << "a second of game time's worth";
    EXPECT_DOUBLE_EQ(ref->localPosition.x, 1);
    // 60 + 59 makes 119 frames, one short of two seconds; the two after that leave a frame for
    // rounding.
    for (int i = 0; i < 59; ++i) engine.Frame();
    EXPECT_TRUE(ref) << "just short of two real seconds";
    engine.Frame();
    engine.Frame();
    EXPECT_FALSE(ref);
  }
}

}  // namespace
}  // namespace zh
