// The super-weapon shelf and its powers: the slide between two places and the weapons it locks, the
// firing hand, the bonuses and their ends in game time, and the clean start of a fight scene.
#include "weapons/super_weapon.h"

#include <gtest/gtest.h>

#include "weapons/super_fixture.h"

namespace zh {
namespace {

using test::SuperFixture;
using test::Tap;
using Type = SuperWeaponType;

bool BoxOn(SceneObject& o) { return o.GetComponent<BoxCollider>()->enabled(); }

TEST(ShelfSuper, OpeningLocksEveryOtherWeaponAndClosingFreesThemAllEvenMidSwing) {
  SuperFixture t;
  t.StartWithItem();
  SceneObject& fist = t.f.punches.front()->object();
  // A swing under way has switched the fist's own collider off.
  Tap(t.engine(), &fist);
  ASSERT_FALSE(BoxOn(fist));
  t.TapShelf();
  EXPECT_TRUE(t.shelf->isOpen);
  EXPECT_FALSE(BoxOn(fist));
  EXPECT_FALSE(BoxOn(*t.icon));
  t.Run(0.35);
  EXPECT_NEAR(t.shelf->object().localPosition.x, SuperFixture::kShelfX + 5.34, 1e-9);
  t.TapShelf();
  EXPECT_FALSE(t.shelf->isOpen);
  EXPECT_TRUE(BoxOn(fist)) << "closing frees the fist, its swing or not";
  EXPECT_TRUE(BoxOn(*t.icon));
  t.Run(0.35);
  EXPECT_NEAR(t.shelf->object().localPosition.x, SuperFixture::kShelfX, 1e-9);
}

// A tap while it slides, a power tapped on a closed shelf, a duel that hides it open: the shelf
// only ever stands at its place or one slide further.
TEST(ShelfSuper, TheShelfStandsOnlyAtItsPlaceOrOneSlideFurther) {
  SuperFixture t;
  t.StartWithItem();
  const double closed = SuperFixture::kShelfX, open = closed + ShelfSuper::kSlide;
  auto x = [&] { return t.shelf->object().localPosition.x; };
  t.TapShelf();
  t.Run(0.1);
  t.TapShelf();  // mid-slide: back
  t.Run(0.5);
  EXPECT_NEAR(x(), closed, 1e-9);
  t.TapShelf();
  t.Run(0.1);
  t.TapShelf();
  t.Run(0.05);
  t.TapShelf();  // and out again
  t.Run(0.5);
  EXPECT_NEAR(x(), open, 1e-9);
  Tap(t.engine(), &t.Power(Type::BANKIR)->object());
  t.Run(0.5);
  EXPECT_NEAR(x(), closed, 1e-9);
  EXPECT_FALSE(t.Power(Type::BANKIR)->object().activeSelf()) << "shut, its powers are put away";
  // Closing a shut shelf (as a power's tap does) leaves it where it is.
  t.shelf->Close();
  t.Run(0.5);
  EXPECT_NEAR(x(), closed, 1e-9);
  // Hidden while open (the duel), it comes back closed at its place.
  t.TapShelf();
  t.Run(0.1);
  t.shelf->object().SetActive(false);
  t.shelf->object().SetActive(true);
  EXPECT_FALSE(t.shelf->isOpen);
  EXPECT_NEAR(x(), closed, 1e-9);
}

TEST(SuperWeapon, APowerTapClosesTheShelfAndTheHandFiresAndGoes) {
  SuperFixture t;
  t.StartWithItem();
  t.Fire(Type::SPIDERWEB);
  EXPECT_FALSE(t.shelf->isOpen);
  ASSERT_TRUE(t.hand->activeSelf());
  SceneObject* fingers = t.hand->children().front().get();
  EXPECT_TRUE(fingers->activeSelf());
  t.Run(0.3);
  EXPECT_NEAR(t.hand->localPosition.y, SuperWeapon::kHandUp, 1e-9);
  EXPECT_TRUE(fingers->GetComponent<SpriteAnimator>()->IsPlaying()) << "the firing clip plays once up";
  t.Run(0.62);
  EXPECT_FALSE(t.hand->activeSelf()) << "0.3 s up, 0.3 s there, 0.3 s down";
  EXPECT_NEAR(t.hand->localPosition.y, SuperWeapon::kHandDown, 1e-9);
}

TEST(SuperWeapon, BonusesHoldForTheirGameTimeAndTheEarliestEndClearsThem) {
  struct Case {
    const char* what;
    Type type;
    bool (*on)(Engine&);
    double gameSeconds, realSeconds;  // from the first tap to the end
    bool twice;
  };
  const Case cases[] = {
      {"banker", Type::BANKIR, [](Engine&) { return FlyingItems::isBankir; }, 30, 30, false},
      {"accuracy", Type::OCCURACY, [](Engine&) { return FlyingItems::occuracyOn; }, 30, 30, false},
      {"slow time", Type::TIMESLOW, [](Engine& e) { return e.timeScale() < 1; }, 6, 20, false},
      {"banker twice, ten seconds apart", Type::BANKIR, [](Engine&) { return FlyingItems::isBankir; }, 30, 30,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SuperFixture t;
    t.StartWithItem();
    Engine& e = t.engine();
    t.Fire(c.type);
    const double game0 = e.time(), real0 = e.clock().realTime;
    if (c.twice) {
      t.Run(10);
      t.Fire(c.type);
    }
    EXPECT_TRUE(c.on(e));
    if (c.type == Type::TIMESLOW) {
      EXPECT_DOUBLE_EQ(e.timeScale(), 0.3);
    }
    while (e.time() < game0 + c.gameSeconds - 0.02) e.Frame();
    EXPECT_TRUE(c.on(e));
    while (e.time() < game0 + c.gameSeconds + 0.02) e.Frame();
    EXPECT_FALSE(c.on(e)) << "the first end clears it";
    EXPECT_NEAR(e.clock().realTime - real0, c.realSeconds, 0.1);
  }
}

// Under slow time the banker's thirty seconds of game time are a hundred of real time.
TEST(SuperWeapon, TimeslowThenBankirEndsAHundredRealSecondsLater) {
  SuperFixture t;
  t.StartWithItem();
  t.Fire(Type::TIMESLOW);
  t.Fire(Type::BANKIR);
  // The slow time would end after 20 s: kept slow here, as firing it again would.
  t.Power(Type::TIMESLOW)->CancelInvoke();
  t.Run(99);
  EXPECT_TRUE(FlyingItems::isBankir);
  t.Run(1.5);
  EXPECT_FALSE(FlyingItems::isBankir);
}

TEST(SuperWeapon, AFightSceneStartsWithNoPowerLeftOver) {
  SuperFixture t;
  FlyingItems::isBankir = FlyingItems::occuracyOn = true;
  for (bool* flag : {&Zhovrak::isLiani, &Zhovrak::isFrozen, &Zhovrak::isLightning, &Zhovrak::isWeb,
                     &Zhovrak::isRocket, &Zhovrak::isNapaln})
    *flag = true;
  t.engine().SetTimeScale(0.3);
  // The controller's start, as a new fight scene runs it.
  t.f.mg->object().SetActive(false);
  t.f.mg->object().SetActive(true);
  EXPECT_FALSE(FlyingItems::isBankir || FlyingItems::occuracyOn);
  EXPECT_FALSE(Zhovrak::isLiani || Zhovrak::isFrozen || Zhovrak::isLightning || Zhovrak::isWeb ||
               Zhovrak::isRocket || Zhovrak::isNapaln);
  EXPECT_DOUBLE_EQ(t.engine().timeScale(), 1);
}

}  // namespace
}  // namespace zh
