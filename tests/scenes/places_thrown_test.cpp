// The lake's and the field's thrown items as shipped: the field's copies used up and laid out again,
// the three special hits, and the far misses that set the scenery on the heroine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "presentation/camera_acc.h"
#include "scenes/house_fixture.h"
#include "weapons/dropped_items.h"
#include "weapons/punch.h"
#include "weapons/weapon_on_scene.h"

namespace zh {
namespace {

using test::House;

// A fight scene with the place's items bought (a one-second flight, five of damage), running.
struct Place : House {
  // The store is filled before Load so that the scene starts with the items already bought. z is
  // read last because it is a plain pointer into the loaded scene: it owns nothing and holds only
  // while that scene does.
  explicit Place(const std::string& scene, const std::vector<std::string>& bought) {
    for (const std::string& item : bought) {
      engine.store().SetInt(item, 1);
      engine.store().SetInt(item + "Speed", 1);
      engine.store().SetInt(item + "Damage", 5);
    }
    Load(scene);
    Run(7.5);
    z = main->zhovrak.get();
  }

  // The store name is read from the item lying in the scene, so an icon with nothing lying is
  // passed over. Null when no icon matches, which callers assert before using it.
  DroppedItems* Icon(const std::string& store) const {
    for (auto& w : main->farWeapons)
      if (w->Lying() && w->Lying()->nameInPlayerPrefs == store) return w.get();
    return nullptr;
  }
  // The several places come first, then the single one, so index 0 is the copy PickUp taps and the
  // order stays the same between calls.
  std::vector<SceneObject*> Copies(const DroppedItems& icon) const {
    std::vector<SceneObject*> out;
    for (const ObjectRef& o : icon.objectsOnScene) out.push_back(o.get());
    if (icon.objectOnScene) out.push_back(icon.objectOnScene.get());
    return out;
  }
  // Takes the item lying in the scene, so its icon is in the strip.
  void PickUp(DroppedItems& icon) {
    Tap(*Copies(icon).front());
    Run(0.4);
  }
  void Throw(DroppedItems& icon, const Vec3& at) {
    Down(icon.object().Position());
    MoveTo(at);
    Up();
  }
  // Zhovrak stopped on a line at x, where a throw can find him (or miss him).
  void Hold(int line, double x) {
    // The walk, the pending invokes and the tweens are all stopped before he is placed; one left
    // running could move him off the spot the throw is aimed at.
    z->StopRoutine(&Zhovrak::ZhovrakMove);
    z->CancelInvoke();
    engine.scene()->tweens().StopAll(z->object());
    // The line is a static, so it is set together with the height and scale of that same line; y
    // comes from the left border whatever x is.
    Zhovrak::currentLine = line;
    const RunningLines& l = z->runningLines.at(line);
    z->object().SetPosition({x, l.leftBorder.y, Zhovrak::kBodyZ});
    z->object().localScale = {l.scale, l.scale, 1};
    z->object().GetComponent<MeshCollider>()->SetEnabled(true);
  }
  // Worked out anew on each call, so it has to be asked for after Hold has placed him, or at the
  // moment of the throw if he is walking.
  Vec3 Middle() const { return z->object().GetComponent<MeshCollider>()->WorldBounds().Center(); }
  // True only when every punch collider and the camera's CameraAcc are enabled. False therefore
  // means that at least one of them is off, not that all are.
  bool WeaponsOn() const {
    for (auto& p : main->punchTypes)
      if (!p->object().GetComponent<BoxCollider>()->enabled()) return false;
    return main->mainCamera->object().GetComponent<CameraAcc>()->enabled();
  }

  Zhovrak* z = nullptr;
};

class FieldCopiesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FieldCopiesTest, EachCopyIsPickedUpWhileTheIconIsAwayUsedUpByAThrowAndLaidOutAgainByARestart) {
  RegisterGame();
  Place p("GameSceneField", {GetParam()});
  DroppedItems* icon = p.Icon(GetParam());
  ASSERT_NE(icon, nullptr);
  // These pointers are kept across the restart below, so the test expects the same objects to be
  // switched on again, not new ones in their place.
  const std::vector<SceneObject*> copies = p.Copies(*icon);
  ASSERT_GE(copies.size(), 2u) << "the field's items lie in several places";
  for (SceneObject* c : copies) EXPECT_TRUE(c->activeSelf()) << c->Path();
  EXPECT_FALSE(icon->object().activeSelf());

  p.Tap(*copies[0]);
  EXPECT_TRUE(icon->object().activeSelf());
  EXPECT_FALSE(copies[0]->activeSelf());
  EXPECT_TRUE(icon->shadow->activeSelf()) << "in the field the slot's silhouette stays";
  p.Run(0.4);
  p.Tap(*copies[1]);
  EXPECT_TRUE(copies[1]->activeSelf()) << "one in hand at a time: the second copy stays where it lies";

  // He stands at x -9 and the mark is let go at x 1, ten units away, so the copy has to be used up
  // without a hit.
  p.Hold(2, -9);
  p.Throw(*icon, {1, 0, 0});
  EXPECT_FALSE(icon->object().activeSelf());
  p.Run(icon->cooldownTime + 2);
  EXPECT_FALSE(icon->object().activeSelf()) << "used up: no cooldown brings it back";
  // The same tap did nothing while the icon was in the strip; now that the icon is away it takes
  // the copy.
  p.Tap(*copies[1]);
  EXPECT_TRUE(icon->object().activeSelf());
  EXPECT_FALSE(copies[1]->activeSelf());

  // By now one copy has been thrown and another is in the strip, so the restart has to bring back
  // both kinds.
  p.main->RestartGame();
  p.Run(2);
  EXPECT_FALSE(icon->object().activeSelf());
  EXPECT_FALSE(icon->found);
  for (SceneObject* c : copies) EXPECT_TRUE(c->activeSelf()) << c->Path() << " lies there again";
}

INSTANTIATE_TEST_SUITE_P(Field, FieldCopiesTest,
                         ::testing::Values("Onion", "Field_krapiva", "Field_antijuk", "Field_kartoshka"),
                         [](const auto& info) { return std::string(info.param); });

// The lake's one jar, stone and cone come back after their cooldowns, as the house's items do.
TEST(LakeItems, EachLiesOnceAndComesBackAfterItsCooldown) {
  RegisterGame();
  Place p("GameSceneLake", {"Lake_banka", "Lake_kamen", "Lake_shishka"});
  for (const char* item : {"Onion", "Lake_banka", "Lake_kamen", "Lake_shishka"}) {
    SCOPED_TRACE(item);
    DroppedItems* icon = p.Icon(item);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(p.Copies(*icon).size(), 1u);
    ASSERT_TRUE(icon->objectOnScene->activeSelf());
    p.PickUp(*icon);
    ASSERT_TRUE(icon->object().activeSelf());
    // The onion is not among the items bought above, so the fallback of 1 stands in if the store
    // has no speed for it.
    EXPECT_GE(icon->cooldownTime, p.engine.store().GetInt(std::string(item) + "Speed", 1))
        << "a cooldown no shorter than the flight";
    p.Hold(2, -9);
    p.Throw(*icon, {1, 0, 0});
    EXPECT_FALSE(icon->object().activeSelf());
    p.Run(icon->cooldownTime + 0.1);
    EXPECT_TRUE(icon->object().activeSelf());
  }
}

struct SpecialCase {
  const char* scene;
  const char* item;
  // Picks the branch of checks: true for the sting that stops him, false for the loss of alcohol
  // and the run.
  bool nettle;
};

class SpecialHitTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialHitTest, TheItemsOwnEffectLandsWithItsHit) {
  RegisterGame();
  const SpecialCase& c = GetParam();
  Place p(c.scene, {c.item});
  DroppedItems* icon = p.Icon(c.item);
  ASSERT_NE(icon, nullptr);
  p.PickUp(*icon);
  AlcoBar::alcoLevel = 300;
  // The static level and the bar are given the same 300, so the fall to 200 starts from values
  // that agree.
  p.main->alcoBar->SetAlco(300);
  p.Hold(0, 1);
  p.Throw(*icon, p.Middle());
  // One second of flight and 0.05 s over: the hit has landed and its effect has only just begun.
  // Life 95 is the full 100 less the 5 damage set by Place.
  p.Run(1.05);
  ASSERT_FLOAT_EQ(p.main->life, 95) << "the throw hit";
  Sprite* head = p.z->head->object().GetComponent<Sprite>();
  if (c.nettle) {
    EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 300);
    EXPECT_NEAR(head->color.g, 120.0 / 255, 1e-6) << "the nettle's red";
    EXPECT_TRUE(p.z->head->object().activeSelf());
    EXPECT_FALSE(p.z->object().GetComponent<MeshCollider>()->enabled());
    // The hit came about 1 s after the throw, so this reaches roughly 2.85 s of the sting, still
    // inside its three seconds. The further 0.3 s reaches about 3.15 s, when the colour must be
    // back.
    p.Run(2.8);
    EXPECT_FALSE(p.z->IsRoutineRunning("ZhovrakMove")) << "stung for three seconds";
    p.Run(0.3);
    EXPECT_DOUBLE_EQ(head->color.g, 1);
  } else {
    EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 200) << "a hundred less to drink off";
    EXPECT_DOUBLE_EQ(head->color.g, 1);
    p.Run(1.0);
    EXPECT_FALSE(p.z->head->object().activeSelf()) << "off at a run after the one-second pose";
  }
}

INSTANTIATE_TEST_SUITE_P(Items, SpecialHitTest,
                         ::testing::Values(SpecialCase{"GameSceneField", "Field_krapiva", true},
                                           SpecialCase{"GameSceneField", "Field_antijuk", false},
                                           SpecialCase{"GameSceneLake", "Lake_banka", false}),
                         [](const auto& info) { return std::string(info.param.item); });

struct MissCase {
  const char* scene;
  Vec3 at;           // where the mark is let go, Zhovrak far from it
  const char* stun;  // the flying object that answers; null where nothing does
  double length;     // how long the heroine's weapons stay off
};

class FarMissTest : public ::testing::TestWithParam<MissCase> {};

TEST_P(FarMissTest, AMissAtTheFarLineSetsTheSceneryOnTheHeroineWhileHeWalksOn) {
  RegisterGame();
  const MissCase& c = GetParam();
  Place p(c.scene, {});
  DroppedItems* icon = p.Icon("Onion");
  ASSERT_NE(icon, nullptr);
  p.PickUp(*icon);
  p.Hold(2, -9);
  // Hold stopped his walk, so it is started again here; the later check that his x has changed
  // depends on it.
  p.z->StartRunning();
  p.Throw(*icon, c.at);
  // Stops one frame short of the one-second flight. The two frames after it end one frame past the
  // landing, so the change is pinned to the landing itself.
  p.Run(1.0 - 1.0 / 60);
  EXPECT_TRUE(p.WeaponsOn()) << "the item is still in the air";
  p.Run(2.0 / 60);
  if (!c.stun) {
    EXPECT_TRUE(p.WeaponsOn());
    // Not every scene has all three objects, so one that is not found is skipped and one that is
    // found must be inactive.
    for (const char* name : {"TomatoFly", "CrowFly", "FishFly"})
      if (SceneObject* o = p.engine.scene()->Find(name)) {
        EXPECT_FALSE(o->activeSelf()) << name;
      }
    return;
  }
  SceneObject* flying = p.engine.scene()->Find(c.stun);
  ASSERT_NE(flying, nullptr);
  EXPECT_TRUE(flying->activeSelf());
  EXPECT_FALSE(p.WeaponsOn());
  EXPECT_FLOAT_EQ(p.main->life, 100);

  // Nothing the heroine does reaches him meanwhile, and he keeps walking.
  const double x0 = p.z->object().Position().x;
  // Time already spent waiting for an onion, taken off the stun's length below. The field has a
  // second onion to tap and waits for nothing; elsewhere the cooldown has to pass first.
  double waited = 0;
  if (icon->objectsOnScene.size() > 1) {
    p.Tap(*icon->objectsOnScene[1]);  // the field's next onion: picking up is no weapon
  } else {
    p.Run(icon->cooldownTime);
    waited = icon->cooldownTime;
  }
  ASSERT_TRUE(icon->object().activeSelf()) << "an onion is back in the strip";
  // Aimed straight at him, so only the disabled weapons can keep this throw from starting.
  p.Throw(*icon, p.Middle());
  EXPECT_TRUE(icon->object().activeSelf()) << "its drag does not start";
  EXPECT_FALSE(icon->cloneAim);
  p.Tap(p.main->punchTypes.at(0)->object());
  EXPECT_EQ(Zhovrak::punchCount, 0);
  EXPECT_NE(p.z->object().Position().x, x0);

  // Brackets the end of the stun: for a length of 2.3 with no wait, the weapons are still off
  // after 2.1 s and on again after 2.4 s. The cooldown waited for must be shorter than the length
  // less 0.2, or this run would be negative.
  p.Run(c.length - waited - 0.2);
  EXPECT_FALSE(p.WeaponsOn());
  p.Run(0.3);
  EXPECT_TRUE(p.WeaponsOn());
}

// Both the spot and the place decide: in the lake x 7 brings the fish and x 3 nothing, and the
// tomato's spot in the field does nothing in the house.
INSTANTIATE_TEST_SUITE_P(Places, FarMissTest,
                         ::testing::Values(MissCase{"GameSceneField", {6.0, 2.0, 0}, "TomatoFly", 2.3},
                                           MissCase{"GameSceneField", {0, 1.0, 0}, "CrowFly", 3.0},
                                           MissCase{"GameSceneLake", {7.0, -1.0, 0}, "FishFly", 2.5},
                                           MissCase{"GameSceneLake", {3.0, -1.0, 0}, nullptr, 0},
                                           MissCase{"GameScene", {6.0, 2.0, 0}, nullptr, 0}),
                         [](const auto& info) {
                           // Test names must be unique within a suite, and two cases end in
                           // "nothing", so the scene's name goes in front.
                           return std::string(info.param.scene) + "_" +
                                  (info.param.stun ? info.param.stun : "nothing");
                         });

}  // namespace
}  // namespace zh
