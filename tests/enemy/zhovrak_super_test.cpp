// Zhovrak's poses under the super weapons: what each costs him, how long it holds him and what it
// shows, the lightning's flashing, the rocket's start and size, and when a power does nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemy/head.h"
#include "weapons/super_fixture.h"

namespace zh {
namespace {

using test::SuperFixture;
using Type = SuperWeaponType;

// Takes the body collider being off as the sign of a flight: the poses tested here leave it on,
// and running off disables it.
bool Fleeing(const Zhovrak& z) { return !z.object().GetComponent<MeshCollider>()->enabled(); }

// Lightning flees at 3.5 s because its three seconds of flashing begin about half a second after
// the tap, and the other times include the same wait. The web alone costs no life.
TEST(ZhovrakSuper, EachAttackTakesItsLifeHoldsHimItsTimeShowsItsPoseThenHeFlees) {
  struct Case {
    const char* what;
    Type type;
    float lifeBefore, lifeAfter;
    double flees;     // seconds after the tap
    bool bodyHidden;  // painted over by the pose
  };
  const Case cases[] = {
      {"liana at life 30", Type::LIANI, 30, 5, 10.5, true}, {"freezing", Type::SUBZINA, 100, 75, 10.5, true},
      {"lightning", Type::LIGHTNING, 100, 55, 3.5, true},   {"rocket", Type::ROCKET, 100, 60, 3.0, false},
      {"napalm", Type::NAPALM, 100, 75, 2.0, false},        {"web", Type::SPIDERWEB, 100, 100, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SuperFixture t;
    t.StartWithItem();
    t.PlaceZhovrak(1, -3, -2);
    Zhovrak& z = *t.z;
    // The value is a change to a full life of 100, not the life itself: 30 gives -70, and 100
    // gives 0.
    t.f.mg->SetLife(c.lifeBefore - 100);
    t.Fire(c.type);
    const double tap = t.engine().clock().realTime;
    auto since = [&] { return t.engine().clock().realTime - tap; };

    // Late enough for the pose to have begun and before the earliest flight, the napalm's at 2.0
    // s.
    t.Run(1.2);
    // What a second of the pose shows.
    const int role = Zhovrak::currentRole;
    switch (c.type) {
      case Type::LIANI:
        EXPECT_TRUE(t.Shown(z.body_liani) && t.Shown(z.heads_liani[role]));
        break;
      case Type::SUBZINA:
        EXPECT_TRUE(t.Shown(z.body_frozen) && t.Shown(z.heads_frozen[role]));
        break;
      case Type::LIGHTNING:
        // Two unequal booleans mean that exactly one of the frames is shown.
        EXPECT_TRUE(t.Shown(z.body_lg) != t.Shown(z.body_bg_lg)) << "one frame at a time";
        break;
      case Type::NAPALM:
        EXPECT_TRUE(t.Shown(z.napalm));
        break;
      case Type::SPIDERWEB:
        EXPECT_TRUE(t.Shown(z.body_web));
        break;
      // The rocket has no check here; its look has a test of its own.
      default:
        break;
    }
    if (c.bodyHidden) {
      EXPECT_DOUBLE_EQ(z.object().GetComponent<Sprite>()->color.a, 0);
      if (z.head) {
        EXPECT_FALSE(z.head->object().activeSelf());
      }
    }
    EXPECT_FALSE(Fleeing(z));
    EXPECT_FALSE(z.IsRoutineRunning(&Zhovrak::ZhovrakMove)) << "he stands for the pose";

    while (!Fleeing(z) && since() < 20) t.engine().Frame();
    // The loop above gives up at 20 s, so a walker who never flees fails here instead of hanging
    // the test.
    EXPECT_NEAR(since(), c.flees, 0.05) << "he flees when the pose is over";
    EXPECT_FLOAT_EQ(t.f.mg->life, c.lifeAfter);
    EXPECT_FALSE(Zhovrak::isLiani || Zhovrak::isFrozen || Zhovrak::isLightning || Zhovrak::isWeb ||
                 Zhovrak::isRocket || Zhovrak::isNapaln)
        << "the pose clears its flag";
    // The pose's sprites have to go as his own body returns, or he would run off with the pose
    // still painted over him.
    for (const Ref<Sprite>* o :
         {&z.body_liani, &z.body_frozen, &z.body_lg, &z.body_bg_lg, &z.body_web, &z.napalm})
      EXPECT_FALSE(t.Shown(*o));
    EXPECT_DOUBLE_EQ(z.object().GetComponent<Sprite>()->color.a, 1);
  }
}

TEST(ZhovrakSuper, LightningFlashesLitAndDarkEveryTenthForThreeSecondsStartingLit) {
  SuperFixture t;
  t.StartWithItem();
  t.PlaceZhovrak(0, 2, -1);
  t.Fire(Type::LIGHTNING);
  const double tap = t.engine().clock().realTime;
  std::vector<bool> lit;  // one entry per tenth of a second of the pose
  // Samples fall in the middle of each tenth, away from the switch between frames, where a single
  // frame's rounding could give either answer.
  double nextSample = Zhovrak::kPoseDelay + 0.05;
  while (t.engine().clock().realTime - tap < 3.6) {
    t.engine().Frame();
    const double s = t.engine().clock().realTime - tap;
    // The engine steps by frames, so most of them are skipped until the next sample is due.
    if (s < nextSample) continue;
    nextSample += 0.1;
    const bool on = t.Shown(t.z->body_lg), dark = t.Shown(t.z->body_bg_lg);
    // Neither frame shown means the pose has ended; the 3.6 s limit only stops a flashing that
    // does not.
    if (!on && !dark) break;
    EXPECT_NE(on, dark) << "at " << s;
    EXPECT_EQ(on, t.Shown(t.z->heads_lg[0])) << "the lit head goes with the lit body";
    lit.push_back(on);
  }
  // Three seconds at one entry for each tenth. An even index must be lit, which also fixes the
  // first frame as the lit one.
  ASSERT_EQ(lit.size(), 30u) << "three seconds of it";
  for (size_t i = 0; i < lit.size(); ++i) EXPECT_EQ(lit[i], i % 2 == 0) << "tenth " << i;
}

TEST(ZhovrakSuper, TheRocketComesFromTheFarSideMirroredAndGrowsWithTheLine) {
  struct Case {
    const char* what;
    double x;
    int line;
    Vec3 start;
    double angle, scaleX;
  };
  // The template starts at (-11, 3) turned by -14 degrees.
  const Case cases[] = {
      {"he is right of the middle, far line", 2, 0, {11, 3, 0}, 14, -1},
      {"he is left of the middle, far line", -2, 0, {-11, 3, 0}, -14, 1},
      {"right, near line", 2, 2, {11, 3, 0}, 14, -3},
      {"left, middle line", -2, 1, {-11, 3, 0}, -14, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SuperFixture t;
    t.StartWithItem();
    t.PlaceZhovrak(c.line, c.x, -1.0 - c.line);
    // A known order to follow: the rocket and its trail take 30, and the blast is drawn two above,
    // at 32.
    t.z->object().GetComponent<Sprite>()->sortingOrder = 30;
    t.Fire(Type::ROCKET);
    while (!t.z->clone_rocket) t.engine().Frame();
    SceneObject& r = *t.z->clone_rocket;
    // A frame of its second-long flight is behind it.
    const Vec3 at = r.Position();
    const Vec3 target{c.x, -1.0 - c.line, 0};
    // One frame of sixty. From 11 towards 2 that is 11 - 9/60, or 10.85.
    const double frac = 1.0 / 60;
    EXPECT_NEAR(at.x, c.start.x + (target.x - c.start.x) * frac, 1e-6);
    EXPECT_NEAR(at.y, c.start.y + (target.y - c.start.y) * frac, 1e-6);
    // The flight formula covers x and y only; the depth must be his from the start, not the
    // template's.
    EXPECT_NEAR(at.z, t.z->object().Position().z, 1e-9) << "at his depth";
    EXPECT_DOUBLE_EQ(r.localRotation.z, c.angle);
    EXPECT_DOUBLE_EQ(r.localScale.x, c.scaleX);
    EXPECT_DOUBLE_EQ(r.localScale.y, std::abs(c.scaleX));
    EXPECT_EQ(r.GetComponent<Sprite>()->sortingOrder, 30);
    EXPECT_EQ(r.children().front()->GetComponent<Sprite>()->sortingOrder, 30) << "the trail with it";
    t.Run(1.0);
    EXPECT_FALSE(t.z->clone_rocket) << "gone when it strikes";
    EXPECT_TRUE(t.blast->IsPlaying());
    EXPECT_EQ(t.blast->sortingOrder, 32);
    EXPECT_NEAR(t.blast->object().Position().x, c.x, 1e-6) << "the blast where it struck";
  }
}

TEST(ZhovrakSuper, APowerStopsHimWhereverHeRunsButDoesNothingInTheDuelOrWhenHeIsGone) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*before)(SuperFixture&);
    bool posed;
  };
  const Case cases[] = {
      {"fleeing to a border", [](SuperFixture& t) { t.z->RunRapidly(); }, true},
      {"in the duel", [](SuperFixture&) { MainGame::isBlue = true; }, false},
      {"beaten", [](SuperFixture& t) { t.z->StopRunning(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SuperFixture t;
    t.StartWithItem();
    t.PlaceZhovrak(1, 0, -2);
    t.Run(0.05);
    c.before(t);
    // Lets the flight, the duel or the stop take hold before the power is fired.
    t.Run(0.1);
    t.Fire(Type::LIANI);
    const double x = t.z->object().Position().x;
    // Five seconds fall well inside the 10.5 s that the lianas take, so the pose, where there is
    // one, is still on.
    t.Run(5);
    EXPECT_EQ(t.Shown(t.z->body_liani), c.posed);
    EXPECT_FLOAT_EQ(t.f.mg->life, c.posed ? 75 : 100);
    if (c.posed) {
      EXPECT_NEAR(t.z->object().Position().x, x, 1e-9) << "stopped on the spot";
      EXPECT_FALSE(t.z->IsRoutineRunning(&Zhovrak::ZhovrakMove)) << "no walk restarts under the lianas";
    } else {
      // It is the pose's end that clears the flag, and here no pose ever ran.
      EXPECT_TRUE(Zhovrak::isLiani) << "the flag the weapon set stays set";
    }
  }
}

// A hiding place's way out, due while the power's pose waits, sets him walking: the pose still holds him.
TEST(ZhovrakSuper, APoseHoldsHimEvenIfSomethingSetHimWalkingBeforeItStarted) {
  SuperFixture t;
  t.StartWithItem();
  t.PlaceZhovrak(1, 0, -2);
  t.Fire(Type::LIANI);
  // The pose begins about half a second after the tap, so he can still be set walking at 0.2 s. By
  // 0.7 s the pose must have stopped that walk.
  t.Run(0.2);
  t.z->StartRunning();
  ASSERT_TRUE(t.z->IsRoutineRunning(&Zhovrak::ZhovrakMove));
  t.Run(0.5);
  EXPECT_TRUE(t.Shown(t.z->body_liani));
  EXPECT_FALSE(t.z->IsRoutineRunning(&Zhovrak::ZhovrakMove));
  const double x = t.z->object().Position().x;
  t.Run(2);
  EXPECT_NEAR(t.z->object().Position().x, x, 1e-9);
}

TEST(ZhovrakSuper, WithTwoFlagsSetOnlyTheFirstInOrderGetsItsPose) {
  SuperFixture t;
  t.StartWithItem();
  t.PlaceZhovrak(0, 1, -1);
  // Only the flag is set, without firing the weapon, so two are up when the pose is chosen.
  Zhovrak::isRocket = true;  // set and never played
  t.Fire(Type::SUBZINA);
  t.Run(1);
  EXPECT_TRUE(t.Shown(t.z->body_frozen));
  EXPECT_FALSE(t.z->clone_rocket);
  // Makes 11 s in all, past the freezing's 10.5 s.
  t.Run(10);
  EXPECT_FALSE(Zhovrak::isFrozen);
  EXPECT_TRUE(Zhovrak::isRocket) << "cleared only by its own end";
  // Only the freezing's 25 was taken; a rocket played as well would have cost another 40.
  EXPECT_FLOAT_EQ(t.f.mg->life, 75);
}

// What another power or a hiding place left pending must not send him off in the middle of a pose
// that holds him: he would run see-through, the lightning flashing on him.
TEST(ZhovrakSuper, APendingFlightOrRestartWaitsForTheLightningToEnd) {
  struct Case {
    const char* what;
    bool napalmFirst;  // its flight comes 1.5 s after its start, inside the lightning's three seconds
  };
  for (const Case& c : {Case{"the napalm's flight", true}, Case{"a hiding place's restart", false}}) {
    SCOPED_TRACE(c.what);
    SuperFixture t;
    t.StartWithItem();
    t.PlaceZhovrak(1, -3, -2);
    Zhovrak& z = *t.z;
    // Fired just before the lightning, so its flight falls due about 2.0 s after the tap, while
    // the lightning flashes from 0.5 s to 3.5 s.
    if (c.napalmFirst) t.Fire(Type::NAPALM);
    t.Fire(Type::LIGHTNING);
    const double tap = t.engine().clock().realTime;
    auto since = [&] { return t.engine().clock().realTime - tap; };
    t.Run(1.5);
    ASSERT_TRUE(t.Shown(z.body_lg) || t.Shown(z.body_bg_lg));
    // Stands for the call a hiding place leaves pending, made here by hand in the middle of the
    // pose.
    if (!c.napalmFirst) z.StartRunning();
    const double x = z.object().Position().x;
    // Reaches 3.0 s, past the time the napalm's flight was due but before the lightning ends.
    t.Run(1.5);
    EXPECT_FALSE(z.IsRoutineRunning(&Zhovrak::ZhovrakMove));
    EXPECT_FALSE(Fleeing(z));
    EXPECT_NEAR(z.object().Position().x, x, 1e-9);
    EXPECT_DOUBLE_EQ(z.object().GetComponent<Sprite>()->color.a, 0) << "still painted over";
    while (!Fleeing(z) && since() < 10) t.engine().Frame();
    // The flight is put off, not lost: he still leaves, at the lightning's own time.
    EXPECT_NEAR(since(), 3.5, 0.05) << "off when the lightning ends";
    EXPECT_FALSE(t.Shown(z.body_lg) || t.Shown(z.body_bg_lg));
    EXPECT_DOUBLE_EQ(z.object().GetComponent<Sprite>()->color.a, 1);
  }
}

TEST(ZhovrakSuper, AHitUnderTheWebMakesHimFleeNoSoonerThanTheWeb) {
  SuperFixture t;
  t.StartWithItem();
  t.PlaceZhovrak(2, 0, -3);
  t.Fire(Type::SPIDERWEB);
  t.Run(1);
  // A hit alone sends him off about a second later. The check at 3 s is past that, and the last
  // one, at 10.1 s, is just past the web's ten seconds.
  t.z->PauseRunning("punch");
  t.Run(2);
  EXPECT_FALSE(Fleeing(*t.z)) << "the web holds him through the hit";
  EXPECT_TRUE(t.Shown(t.z->body_web));
  t.Run(7.1);
  EXPECT_TRUE(Fleeing(*t.z));
  EXPECT_FALSE(t.Shown(t.z->body_web));
  EXPECT_FALSE(Zhovrak::isWeb);
}

}  // namespace
}  // namespace zh
