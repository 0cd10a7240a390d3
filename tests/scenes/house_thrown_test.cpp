// The house fight's thrown weapons as shipped: found in the room, thrown from the strip at Zhovrak, and
// the strip and the mark finger-sized and in view on every screen.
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
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "scenes/house_fixture.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/weapon_on_scene.h"

namespace zh {
namespace {

using test::House;
using test::kMinTouch;

// Looks a strip icon up by the store name of the room item it belongs to. Icons with nothing lying
// for them are skipped, and no match gives null, so callers assert before they dereference.
DroppedItems* Icon(const House& h, const std::string& store) {
  for (auto& w : h.main->farWeapons)
    if (w->Lying() && w->Lying()->nameInPlayerPrefs == store) return w.get();
  return nullptr;
}

TEST(HouseThrown, TheOnionFoundInTheRoomIsThrownFromTheStripAtZhovrakAndPays) {
  RegisterGame();
  House h;
  h.Load();
  h.Run(7.5);
  DroppedItems* onion = Icon(h, "Onion");
  ASSERT_NE(onion, nullptr);
  ASSERT_TRUE(onion->objectOnScene->activeSelf()) << "the onion is always there to be found";
  for (const char* bought : {"Tapok", "Kastrulya"}) {
    ASSERT_NE(Icon(h, bought), nullptr) << bought;
    EXPECT_FALSE(Icon(h, bought)->objectOnScene->activeSelf()) << bought << " lies about only once bought";
  }
  // Until the item is picked up, its shadow holds the place on the strip; the tap below swaps the
  // two.
  EXPECT_FALSE(onion->object().activeSelf());
  EXPECT_TRUE(onion->shadow->activeSelf());
  h.Tap(*onion->objectOnScene);
  EXPECT_TRUE(onion->object().activeSelf());
  EXPECT_FALSE(onion->shadow->activeSelf());
  h.Run(0.4);

  // Zhovrak held still on the far line; the mark dropped on his middle.
  Zhovrak* z = h.main->zhovrak.get();
  // Both the walking routine and his running tweens have to stop, or he could leave the mark while
  // the onion is in the air.
  z->StopRoutine(&Zhovrak::ZhovrakMove);
  h.engine.scene()->tweens().StopAll(z->object());
  const RunningLines& far = z->runningLines.at(0);
  // The line is static state kept apart from his position, so moving him by hand means setting
  // both.
  Zhovrak::currentLine = 0;
  z->object().SetPosition({1, far.leftBorder.y, Zhovrak::kBodyZ});
  const Vec3 middle = z->object().GetComponent<MeshCollider>()->WorldBounds().Center();
  // The throw is a drag of three frames: press on the icon, slide to the mark, release there.
  h.Down(onion->object().Position());
  h.MoveTo(middle);
  h.Up();
  EXPECT_FALSE(onion->object().activeSelf()) << "thrown: the icon cools down";
  h.Run(1.05);
  // The damage is read from the store, so a change to the onion's strength does not break this
  // check.
  EXPECT_FLOAT_EQ(h.main->life, 100 - h.engine.store().GetInt("OnionDamage"));
  EXPECT_EQ(h.engine.store().GetInt("GameMoney"), 10);
  bool shown = false;
  for (auto* label : h.engine.scene()->FindComponents<TextLabel>()) shown = shown || label->text == "10";
  EXPECT_TRUE(shown) << "the coin counter shows what the hit paid";
  EXPECT_GT(z->label->color.a, 0.5) << "the coin pops up over him";
  // The frames already run since the release come on top of the full cooldown and leave some
  // slack.
  h.Run(onion->cooldownTime);
  EXPECT_TRUE(onion->object().activeSelf());
}

TEST(HouseThrown, TheStripAndTheMarkAreFingerSizedInViewAndInFrontOfZhovrakOnEveryScreen) {
  for (const test::ScreenSize s : test::kScreens) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    House h(s.w, s.h);
    h.Load();
    // No frame runs after the load, so the view and the boxes are compared as the scene first
    // places them.
    const Bounds view = h.View();
    const double zhovrakZ = h.main->zhovrak->object().Position().z;
    ASSERT_EQ(h.main->farWeapons.size(), 3u);
    for (auto& w : h.main->farWeapons) {
      SCOPED_TRACE(w->object().name);
      Bounds b = w->object().GetComponent<BoxCollider>()->WorldBounds();
      EXPECT_GE(b.max.x - b.min.x, kMinTouch);
      EXPECT_GE(b.max.y - b.min.y, kMinTouch);
      EXPECT_TRUE(House::Inside(b, view));
      // Smaller z is nearer the camera, so even the far face of the icon's box must lie before
      // him.
      EXPECT_LT(b.max.z, zhovrakZ) << "a touch on the icon must reach it before Zhovrak";
      const Sprite* mark = w->aim->GetComponent<Sprite>();
      EXPECT_GE(std::min(mark->size.x, mark->size.y), kMinTouch) << "the mark shows past the finger";
      // An item lying in the room is a touch target too.
      Bounds l = w->objectOnScene->GetComponent<BoxCollider>()->WorldBounds();
      EXPECT_GE(std::min(l.max.x - l.min.x, l.max.y - l.min.y), kMinTouch);
    }
  }
}

}  // namespace
}  // namespace zh
