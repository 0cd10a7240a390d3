// The house fight's super-weapon shelf as shipped: its tab at the left edge of every screen, its powers
// in view and finger-sized once open and out of reach while it is shut, and each power firing there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "scenes/house_fixture.h"
#include "weapons/shelf_super.h"
#include "weapons/super_weapon.h"

namespace zh {
namespace {

using test::House;
using test::kMinTouch;

// The middle of the tab that sticks out at the shelf's right.
Vec3 Tab(const House& h) {
  const Vec3 c = h.main->shelf->object().Position();
  return {c.x + 2.7, c.y, 0};
}

TEST(HouseSuper, TheTabHugsTheLeftEdgeAndTheOpenShelfShowsEveryPowerOnEveryScreen) {
  for (const test::ScreenSize s : test::kScreens) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    House h(s.w, s.h);
    h.Load();
    h.Run(7.2);
    ShelfSuper& shelf = *h.main->shelf;
    ASSERT_TRUE(shelf.IsLive());
    const Bounds view = h.View();
    // Shut, only the tab shows, at the very edge; no power can be reached.
    const Vec3 tab = Tab(h);
    EXPECT_NEAR(tab.x - 0.45, view.min.x, 1e-6) << "the tab starts at the edge";
    for (SuperWeapon* w : shelf.object().GetComponentsInChildren<SuperWeapon>())
      EXPECT_TRUE(House::Outside(w->object().GetComponent<BoxCollider>()->WorldBounds(), view))
          << w->object().name;
    h.TapAt(tab);
    h.Run(0.4);
    ASSERT_TRUE(shelf.isOpen);
    const auto powers = shelf.object().GetComponentsInChildren<SuperWeapon>();
    ASSERT_EQ(powers.size(), 9u);
    for (SuperWeapon* w : powers) {
      SCOPED_TRACE(w->object().name);
      Bounds b = w->object().GetComponent<BoxCollider>()->WorldBounds();
      EXPECT_TRUE(House::Inside(b, view));
      EXPECT_GE(std::min(b.max.x - b.min.x, b.max.y - b.min.y), kMinTouch);
      EXPECT_LT(b.max.z, h.main->zhovrak->object().Position().z) << "a touch reaches it before Zhovrak";
    }
    Bounds shelfBox = shelf.object().GetComponent<BoxCollider>()->WorldBounds();
    EXPECT_NEAR(shelfBox.min.x, view.min.x, 0.1) << "open, the panel fills the left edge";
  }
}

TEST(HouseSuper, EveryPowerFiresInTheHouse) {
  RegisterGame();
  House h;
  h.Load();
  h.Run(7.2);
  ShelfSuper& shelf = *h.main->shelf;
  for (SuperWeapon* w : shelf.object().GetComponentsInChildren<SuperWeapon>()) {
    SCOPED_TRACE(w->object().name);
    if (h.main->life <= 0) break;
    h.TapAt(Tab(h));
    h.Run(0.4);
    h.TapAt(w->object().GetComponent<BoxCollider>()->WorldBounds().Center());
    EXPECT_FALSE(shelf.isOpen);
    EXPECT_TRUE(h.main->pixel && !h.main->pixel->activeSelf());
    h.Run(12);  // through the longest pose
  }
  EXPECT_LT(h.main->life, 100);
}

}  // namespace
}  // namespace zh
