/*
 * Checks the three stuns that Zhovrak throws at the heroine, from the start of the flight to the
 * end of the splat's fade. While a stun lasts, a melee weapon, a thrown-weapon icon and the camera
 * tilt must all be off, and the tests read these three together. A table of cases drives one
 * common test through all three kinds. The rest cover stuns that overlap, a walker switched off in
 * mid-flight, a duel that begins during a fade and a stun without its objects.
 */
#include <cmath>
#include <string>
#include <vector>

#include "enemy/enemy_fixture.h"
#include "platform/type_registry.h"
#include "weapons/dropped_items.h"
#include "weapons/punch.h"

namespace zh::test {
namespace {

// The three stuns on the enemy fixture, with a melee weapon and a thrown-weapon icon to lock.
class ZhovrakStunTest : public EnemyTest {
 protected:
  // The object that flies at the viewer, and the sprite shown on the screen once it lands.
  struct Stun {
    SceneObject* flying = nullptr;
    Sprite* splat = nullptr;
  };
  enum Kind { TOMATO, CROW, FISH };
  Stun stuns[3];
  // These are names for the array's elements, so filling them in SetUp also fills what the table's
  // tests look up by kind.
  Stun &tomato = stuns[TOMATO], &crow = stuns[CROW], &fish = stuns[FISH];
  SceneObject* perch = nullptr;
  BoxCollider* punchBox = nullptr;
  BoxCollider* iconBox = nullptr;

  void SetUp() override {
    EnemyTest::SetUp();
    tomato = Make("Tomato");
    crow = Make("Crow");
    fish = Make("Fish");
    perch = Prop("CrowPerched");
    zh->stunFieldTomatFl = tomato.flying->Ref();
    zh->stunFieldTomatScr = RefTo(tomato.splat);
    zh->stunFieldCrowFl = crow.flying->Ref();
    zh->stunFieldCrowScr = RefTo(crow.splat);
    zh->stunFieldCrowInit = perch->Ref();
    zh->stunLakeFishFl = fish.flying->Ref();
    zh->stunLakeFishScr = RefTo(fish.splat);

    SceneObject* weapon = scene->CreateObject("Fist");
    punchBox = weapon->AddComponent<BoxCollider>();
    // The weapon and the icon go into the game's own lists, as their colliders are what a stun
    // switches off.
    main->punchTypes.push_back(RefTo(weapon->AddComponent<Punch>()));
    SceneObject* icon = scene->CreateObject("Icon");
    iconBox = icon->AddComponent<BoxCollider>();
    main->farWeapons.push_back(RefTo(icon->AddComponent<DroppedItems>()));
  }

  // Both objects start switched off. The flyer's place at x = 2 is where the halfway sums begin,
  // and the uneven colour lets a test see that a fade changes the alpha alone.
  Stun Make(const std::string& name) {
    Stun s;
    s.flying = Prop(name + "Fly", false);
    s.flying->localPosition = {2, 1.5, -8.9};
    s.splat = Prop(name + "Splat", false)->GetComponent<Sprite>();
    s.splat->color = {0.9, 0.2, 0.1, 1};
    return s;
  }

  // Not the opposite of Free: if only some of the three are on, both are false, so a partial lock
  // or release fails whichever is expected.
  bool Locked() const { return !punchBox->enabled() && !iconBox->enabled() && !tilt->enabled(); }
  bool Free() const { return punchBox->enabled() && iconBox->enabled() && tilt->enabled(); }
};

// What differs between the kinds: the flight's seconds and final scale, the place and scale the
// flyer is put back to, and whether the splat slides down as it fades.
struct StunCase {
  const char* start;
  const char* arrive;
  int kind;
  double flight, scale;
  Vec3 rest;
  double restScale;
  bool slides;
};

class StunKindTest : public ZhovrakStunTest, public ::testing::WithParamInterface<StunCase> {};

TEST_P(StunKindTest, FliesAtTheViewerSplatsAndLocksTheHeroineUntilTheSplatHasFaded) {
  const StunCase& c = GetParam();
  const Stun& s = stuns[c.kind];
  Start();
  RunFor(0.5);
  // Taken before the throw, because this is the x the flyer heads for.
  const double camX = cameraObj->Position().x;
  ASSERT_TRUE(zh->CallMethod(c.start));
  EXPECT_TRUE(Locked());
  EXPECT_TRUE(s.flying->activeSelf());
  EXPECT_TRUE(zh->IsInvoking(c.arrive));
  if (c.kind == CROW) {
    EXPECT_FALSE(perch->activeSelf()) << "the perched crow is the one flying";
  }

  // At half time both position and scale are halfway: the crow, growing from 1 to 5, is near 3.
  RunFor(c.flight / 2);
  EXPECT_NEAR(s.flying->Position().x, 2 + (camX - 2) / 2, 0.05);
  EXPECT_NEAR(s.flying->localScale.x, 1 + (c.scale - 1) / 2, 0.1);
  EXPECT_FALSE(s.splat->object().activeSelf());

  // The extra frame lets the arrival call run, which comes when the flight's time is up.
  RunFor(c.flight / 2 + 1.0 / 60);
  ASSERT_TRUE(s.splat->object().activeSelf());
  EXPECT_FALSE(s.flying->activeSelf());
  EXPECT_NEAR(s.flying->Position().x, c.rest.x, 1e-9);
  EXPECT_NEAR(s.flying->Position().y, c.rest.y, 1e-9);
  EXPECT_DOUBLE_EQ(s.flying->localScale.x, c.restScale);
  EXPECT_NEAR(s.splat->object().Position().x, camX, 1e-9) << "on the screen, where the camera looks";
  EXPECT_NEAR(s.splat->color.a, 1, 0.02);
  EXPECT_DOUBLE_EQ(s.splat->color.r, 0.9) << "the fade keeps the splat's colour";
  EXPECT_TRUE(Locked());

  // One second into the two-second fade, so half the alpha is left and a sliding splat has gone
  // 2.5 of its 5 units.
  RunFor(1.0);
  EXPECT_NEAR(s.splat->color.a, 0.5, 0.02);
  EXPECT_NEAR(s.splat->object().Position().y, c.slides ? -2.5 : 0, 0.1);
  EXPECT_TRUE(Walking()) << "the stun is the heroine's, not his";

  // The two waits bracket the end of the fade, at about 1.9 s and 2.05 s after the landing.
  RunFor(0.9);
  EXPECT_TRUE(Locked()) << "still fading " << c.flight + 1.9 << " s after the miss";
  RunFor(0.15);
  EXPECT_TRUE(Free());
  EXPECT_FALSE(s.splat->object().activeSelf());
  EXPECT_NEAR(s.splat->object().Position().y, c.slides ? -5 : 0, 1e-6);
  EXPECT_TRUE(perch->activeSelf());
}

// The whole stun is the flight plus the 2 s fade: 2.3 s, 3 s and 2.5 s.
const StunCase kStunCases[] = {
    {"FieldStunTomat", "ObjectsArrivedTomato", 0, 0.3, 2, {4.81, 1.21, -8.9}, 0.1, true},
    {"FieldStunCrow", "ObjectsArrivedCrow", 1, 1, 5, {1.29, 2.86, -8.9}, 1, false},
    {"LakeStunFish", "ObjectsArrivedFish", 2, 0.5, 3, {5.67, -0.1, -8.9}, 0.5, true},
};

// Names each case after its start method; letters alone make a valid test name.
INSTANTIATE_TEST_SUITE_P(Stuns, StunKindTest, ::testing::ValuesIn(kStunCases),
                         [](const auto& info) { return std::string(info.param.start); });

TEST_F(ZhovrakStunTest, TheStunsAreOneFamilyOfStartAndArrivalMethods) {
  const MethodFamily* f = Types().Find("Zhovrak")->Family(Zhovrak::kStunFamily);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Column("start"),
            (std::vector<std::string>{"FieldStunTomat", "FieldStunCrow", "LakeStunFish"}));
  EXPECT_EQ(f->Column("arrive"),
            (std::vector<std::string>{"ObjectsArrivedTomato", "ObjectsArrivedCrow", "ObjectsArrivedFish"}));
}

// Counted from the first throw, its fade would end at 2.3 s. The second throw at 1.0 s lands at
// 1.3 s and fades until 3.3 s, so the checks at about 2.5 s and 3.4 s find the weapons locked and
// then free.
TEST_F(ZhovrakStunTest, ASecondStunDuringAFadeHoldsTheWeaponsUntilTheNewestFadeEnds) {
  Start();
  RunFor(0.5);
  zh->FieldStunTomat();
  RunFor(1.0);  // the first splat is half faded
  const double halfway = tomato.splat->color.a;
  zh->FieldStunTomat();
  RunFor(0.3 + 1.0 / 60);
  EXPECT_NEAR(tomato.splat->color.a, 1, 0.02) << "the new splat starts opaque (was " << halfway << ")";
  EXPECT_NEAR(tomato.splat->object().Position().y, 0, 0.1) << "and from the middle of the screen";
  RunFor(1.2);  // the first fade would have ended here
  EXPECT_TRUE(Locked());
  EXPECT_TRUE(tomato.splat->object().activeSelf());
  RunFor(0.9);
  EXPECT_TRUE(Free());

  // Another kind of stun overlapping: the tomato's fade ends while the crow is still on its way.
  zh->FieldStunTomat();
  // The tomato is over at 2.3 s. The crow leaves at 1.5 s, lands at 2.5 s and has faded at 4.5 s,
  // so the checks fall at 2.4, 4.4 and 4.6 s.
  RunFor(1.5);
  zh->FieldStunCrow();
  RunFor(0.9);  // the tomato's fade is over
  EXPECT_FALSE(tomato.splat->object().activeSelf());
  EXPECT_TRUE(Locked()) << "the crow has not landed yet";
  RunFor(2.0);
  EXPECT_TRUE(Locked()) << "the crow's splat is still fading";
  RunFor(0.2);
  EXPECT_TRUE(Free());
  EXPECT_TRUE(perch->activeSelf());
}

TEST_F(ZhovrakStunTest, SwitchedOffMidFlightHeGivesTheWeaponsBackAndPutsTheFlyerAway) {
  Start();
  RunFor(0.5);
  zh->FieldStunCrow();
  RunFor(0.4);
  ASSERT_TRUE(Locked());
  zhObj->SetActive(false);  // beaten by an item already in the air
  // No frame has run since he was switched off, so the release must happen within that call.
  EXPECT_TRUE(Free());
  EXPECT_FALSE(crow.flying->activeSelf());
  EXPECT_NEAR(crow.flying->Position().x, 1.29, 1e-9);
  EXPECT_TRUE(perch->activeSelf());
  // Runs past the moment the crow would have landed, to show that the arrival was cancelled.
  RunFor(1.0);
  EXPECT_FALSE(crow.splat->object().activeSelf()) << "no splat for a stun that never landed";
  EXPECT_TRUE(Free());
}

TEST_F(ZhovrakStunTest, AFadeThatEndsInTheDuelLeavesTheCameraStill) {
  Start();
  RunFor(0.5);
  zh->LakeStunFish();
  RunFor(1.0);
  MainGame::isBlue = true;  // the duel began meanwhile and stopped the tilt
  tilt->SetEnabled(false);
  // The fish's fade ends 2.5 s after the throw, and this stops at 2.6 s. The weapons come back,
  // but the tilt must stay as the duel left it.
  RunFor(1.6);
  EXPECT_TRUE(punchBox->enabled());
  EXPECT_TRUE(iconBox->enabled());
  EXPECT_FALSE(tilt->enabled());
}

TEST_F(ZhovrakStunTest, AStunWithoutItsObjectsOnlyLocksForItsFlight) {
  zh->stunLakeFishFl = ObjectRef();
  zh->stunLakeFishScr = Ref<Sprite>();
  Start();
  RunFor(0.5);
  zh->LakeStunFish();
  EXPECT_TRUE(Locked());
  // Just past the half-second flight. With no splat to fade, the further two seconds of locking
  // fall away.
  RunFor(0.55);
  EXPECT_TRUE(Free());
}

}  // namespace
}  // namespace zh::test
