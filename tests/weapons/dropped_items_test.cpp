// The thrown-weapon icon: the drag, the release's path with the camera's offset, the cooldown, the
// mark's pin, the lying items, and the touch-ups that must not throw.
#include "weapons/dropped_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menu/main_menu.h"
#include "platform/log.h"
#include "weapons/thrown_fixture.h"

namespace zh {
namespace {

using test::Tap;
using test::ThrownFixture;

constexpr double kTol = 1e-6;

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.z, want.z, kTol) << what;
}

TEST(DroppedItems, TheReleaseWritesThePathFromTheIconOverTheArcToTheMarkWithTheCameraOffset) {
  struct Case {
    const char* what;
    bool accuracy;
  };
  for (const Case c : {Case{"plain throw", false}, Case{"accuracy power", true}}) {
    SCOPED_TRACE(c.what);
    ThrownFixture t;
    t.StartWithItem();
    t.PlaceZhovrak(2, 4.5, -3);
    // The camera held where the test puts it: no tilt to drift it back.
    t.camera->GetComponent<CameraAcc>()->SetEnabled(false);
    t.camera->localPosition.x = 2;
    FlyingItems::occuracyOn = c.accuracy;
    // The mark at x 1 as the camera sees it: world x 3.
    t.Throw(3, 0.5);
    ASSERT_EQ(t.path->nodes.size(), 3u);
    ExpectNear(t.path->nodes[0], {-4, ThrownFixture::kIconY, -1.8}, "start: the icon, camera offset added");
    if (!c.accuracy) {
      ExpectNear(t.path->nodes[1], {-0.5, 2.5, -1.8}, "top of the arc, halfway across");
      ExpectNear(t.path->nodes[2], {3, 0.5, -1.8}, "end: the mark");
    } else {
      // Whatever the mark, the item comes down on Zhovrak, even with the camera panned away.
      ExpectNear(t.path->nodes[1], {(-4 + 4.5) / 2, 2.5, -1.8}, "top of the arc, halfway to him");
      ExpectNear(t.path->nodes[2], {4.5, 0.5, -1.8}, "end: Zhovrak's x");
    }
    ASSERT_EQ(t.Flights().size(), 1u);
    const Vec3 at = t.Flights()[0]->object().Position();
    EXPECT_LT(std::hypot(at.x + 4, at.y - ThrownFixture::kIconY), 0.6)
        << "the clone starts at the icon, a frame along";
    EXPECT_FALSE(t.icon->activeSelf()) << "the icon hides while it cools down";
  }
}

TEST(DroppedItems, AMarkReleasedBelowMinYIsRemovedAndThrowsNothing) {
  ThrownFixture t;
  t.StartWithItem();
  t.Drag(0, -3.5);
  ASSERT_EQ(t.Marks().size(), 1u) << "the mark follows the finger";
  EXPECT_NEAR(t.Marks()[0]->object().Position().y, -3.5, 0.05);
  t.Release();
  t.Run(0.1);
  EXPECT_TRUE(t.Marks().empty());
  EXPECT_TRUE(t.Flights().empty());
  EXPECT_TRUE(t.icon->activeSelf());
}

// The icon comes back after its cooldown in the house and at the lake; in the field it is used up.
TEST(DroppedItems, TheIconReturnsAfterItsCooldownExceptInTheField) {
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    ThrownFixture t;
    MainMenu::currentLevel = level;
    if (level == 2) {
      // The field lays its items out in copies.
      t.item->objectsOnScene = {t.item->objectOnScene};
      t.item->objectOnScene.Reset();
    }
    t.StartWithItem();
    t.Throw(0, 1);
    EXPECT_FALSE(t.icon->activeSelf());
    t.Run(3.9);
    EXPECT_FALSE(t.icon->activeSelf());
    t.Run(0.2);
    EXPECT_EQ(t.icon->activeSelf(), level != 2);
  }
}

TEST(DroppedItems, AReleasedMarkStaysForTheFlightTimeOverItsSpotWhileTheCameraPans) {
  ThrownFixture t(3);
  t.StartWithItem();
  t.PlaceZhovrak(0, 8, -1);
  t.Throw(1, 0.5);
  ASSERT_EQ(t.Marks().size(), 1u);
  SceneObject& mark = t.Marks()[0]->object();
  for (double camX : {-3.0, 0.5, 4.0}) {
    t.camera->localPosition.x = camX;
    t.Run(0.5);
    EXPECT_NEAR(mark.Position().x, 1, kTol) << "camera at " << camX;
    EXPECT_NEAR(mark.Position().y, 0.5, kTol);
  }
  t.Run(1.45);
  EXPECT_EQ(t.Marks().size(), 1u) << "the item flies 3 s; its mark stays as long";
  t.Run(0.1);
  EXPECT_TRUE(t.Marks().empty());
}

TEST(DroppedItems, TheMarkBlinksBetweenFullAndDim) {
  ThrownFixture t;
  t.StartWithItem();
  t.Drag(0, 1);
  Sprite* sprite = t.Marks().at(0)->object().GetComponent<Sprite>();
  // Down to 0.4 and back up, every 0.4 s, for as long as the mark lives.
  double lowest = 1, highest = 0;
  int turns = 0;
  double last = sprite->color.a, slope = -1;
  for (int frame = 0; frame < 120; ++frame) {
    t.engine().Frame();
    const double a = sprite->color.a;
    lowest = std::min(lowest, a);
    highest = std::max(highest, a);
    if ((a - last) * slope < 0) {
      ++turns;
      slope = -slope;
    }
    last = a;
  }
  EXPECT_NEAR(lowest, 0.4, 0.03);
  EXPECT_NEAR(highest, 1, 0.03);
  EXPECT_GE(turns, 4) << "two seconds hold five turns of 0.4 s";
  t.Release();
}

// Dragging again while an earlier mark is still pinned (a cooldown shorter than the flight), and
// touch-ups that end no drag of this icon.
TEST(DroppedItems, OnlyTheTouchUpThatEndsADragOfThisIconThrows) {
  ThrownFixture t(3);
  t.item->cooldownTime = 1;
  t.StartWithItem();
  t.PlaceZhovrak(0, 8, -1);
  t.Throw(0, 1);
  t.Run(1.1);
  ASSERT_TRUE(t.icon->activeSelf()) << "back before the first mark is gone";
  ASSERT_EQ(t.Marks().size(), 1u);

  // A tap elsewhere: the pinned mark is above minY, but no drag of this icon ends there.
  Tap(t.engine(), t.f.changeWeapon);
  t.Run(0.1);
  EXPECT_EQ(t.Flights().size(), 1u);
  EXPECT_TRUE(t.icon->activeSelf());

  // A second throw: its mark lives its own three seconds, not cut short by the first one's end.
  t.Throw(-2, 2);
  EXPECT_EQ(t.Flights().size(), 2u);
  EXPECT_EQ(t.Marks().size(), 2u);
  t.Run(2);  // the first mark's time is up
  ASSERT_EQ(t.Marks().size(), 1u);
  EXPECT_NEAR(t.Marks()[0]->object().Position().x, -2, kTol) << "the newer mark stays";
  t.Run(1.1);
  EXPECT_TRUE(t.Marks().empty());
}

TEST(DroppedItems, PickingUpShowsTheIconAndHidesTheSilhouetteAndTheLyingItem) {
  ThrownFixture t;
  t.f.Start();
  EXPECT_FALSE(t.icon->activeSelf());
  EXPECT_TRUE(t.shadow->activeSelf());
  Tap(t.engine(), t.lying);
  EXPECT_TRUE(t.item->found);
  EXPECT_TRUE(t.icon->activeSelf());
  EXPECT_FALSE(t.shadow->activeSelf());
  EXPECT_FALSE(t.lying->activeSelf());
  EXPECT_LT(t.icon->localScale.x, 0.9) << "it pops up from nothing";
  t.Run(0.35);
  EXPECT_NEAR(t.icon->localScale.x, 1, kTol);
  // The duel shrinks a shown icon away; it stays active.
  t.item->HideWeapons();
  t.Run(0.35);
  EXPECT_NEAR(t.icon->localScale.x, 0, kTol);
  EXPECT_TRUE(t.icon->activeSelf());
}

TEST(DroppedItems, ALyingItemShowsOnlyWhenBoughtOrTheDefault) {
  struct Case {
    bool isDefault;
    int owned;  // under its store name; -1 = absent
    bool shown;
  };
  for (const Case c : {Case{false, 1, true}, Case{false, 0, false}, Case{false, -1, false},
                       Case{false, 2, false}, Case{true, -1, true}}) {
    SCOPED_TRACE(testing::Message() << "default " << c.isDefault << ", owned " << c.owned);
    ThrownFixture t;
    if (c.owned < 0)
      t.f.store().DeleteKey("Tapok");
    else
      t.f.store().SetInt("Tapok", c.owned);
    auto* w = t.lying->GetComponent<WeaponOnScene>();
    w->isDefault = c.isDefault;
    t.lying->SetActive(false);
    t.lying->SetActive(true);
    EXPECT_EQ(t.lying->activeSelf(), c.shown);
  }
}

// A damaged save: the flight time read for the mark and the flight stays within what the market
// writes, the store keeps what it had, and the log says so once.
TEST(DroppedItems, SavedSpeedOutsideTheMarketsRangeIsReadAsTheNearestAndLoggedOnce) {
  struct Case {
    int saved, seconds;
  };
  for (const Case c : {Case{0, 1}, Case{-7, 1}, Case{2, 2}, Case{1 << 30, 5}}) {
    SCOPED_TRACE(c.saved);
    Log::Clear();
    ThrownFixture t(c.saved);
    EXPECT_EQ(t.item->FlightSeconds(), c.seconds);
    EXPECT_EQ(t.item->FlightSeconds(), c.seconds);
    EXPECT_EQ(t.f.store().GetInt("TapokSpeed"), c.saved);
    int logged = 0;
    for (const auto& line : Log::Lines()) logged += line.find("TapokSpeed") != std::string::npos;
    EXPECT_EQ(logged, c.saved == c.seconds ? 0 : 1);
  }
}

}  // namespace
}  // namespace zh
