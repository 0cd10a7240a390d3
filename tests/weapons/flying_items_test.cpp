// A thrown item's flight: checks at a third, two thirds and the end of the path, what counts as a hit,
// what a hit does and in which order, the misses, the scenery's strikes, and the ends of a flight.
#include "weapons/flying_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/catmull_rom.h"
#include "platform/log.h"
#include "weapons/thrown_fixture.h"

namespace zh {
namespace {

using test::ThrownFixture;

// One frame at 60 per second. Watch divides seconds by it to get a number of Frame() calls, so the
// counts hold only while a frame advances the clock by this much.
constexpr double kFrame = 1.0 / 60;

// Watches one clone frame by frame: the real time of each check, where it stood then.
struct Checks {
  // The four lists grow together: index k in each of them belongs to the same check.
  std::vector<double> at;
  std::vector<Vec3> where;
  std::vector<double> scale;
  std::vector<int> order;
};

// Nothing reports a check directly, so one is recognised by its traces: either the item's line has
// changed or the item is gone. An item that is gone ends the watch early, whatever time is left.
Checks Watch(ThrownFixture& t, FlyingItems* fi, double seconds) {
  Checks c;
  // The last check destroys the item, so its end is read through this reference. The raw fi must
  // not be touched after that.
  ObjectRef ref = fi->object().Ref();
  const double t0 = t.engine().clock().realTime;
  int line = fi->line;
  // These hold the state at the end of the previous frame. By the time a check is noticed it may
  // have changed the sorting order or removed the item, so the values from just before it are what
  // gets recorded.
  Vec3 last = ref->Position();
  double lastScale = ref->localScale.x;
  int lastOrder = ref->GetComponent<Sprite>()->sortingOrder;
  for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
    t.engine().Frame();
    const bool gone = !ref || ref->destroyed();
    // The order of the two tests matters: gone is looked at first, so fi->line is never read from
    // a destroyed item.
    if (gone || fi->line != line) {
      c.at.push_back(t.engine().clock().realTime - t0);
      c.where.push_back(last);
      c.scale.push_back(lastScale);
      c.order.push_back(lastOrder);
      if (gone) break;
      line = fi->line;
    }
    last = ref->Position();
    lastScale = ref->localScale.x;
    lastOrder = ref->GetComponent<Sprite>()->sortingOrder;
  }
  return c;
}

TEST(FlyingItems, ChecksFallAtThirdsOfTheFlightInRealTimeWhateverTheTimeScale) {
  struct Case {
    const char* what;
    int speed;
    bool accuracy;
    double timeScale;
    double firstCheck;  // real seconds; the others follow at the same step
  };
  const Case cases[] = {
      {"speed 3", 3, false, 1, 1},
      {"speed 3, accuracy", 3, true, 1, 0.2},
      {"speed 3, time slowed to 0.3", 3, false, 0.3, 1},
      {"speed 1", 1, false, 1, 1.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThrownFixture t(c.speed);
    t.StartWithItem();
    t.PlaceZhovrak(0, 8, -1);  // far off: every check misses
    FlyingItems::occuracyOn = c.accuracy;
    t.engine().SetTimeScale(c.timeScale);
    t.Throw(0, 1);
    ASSERT_EQ(t.Flights().size(), 1u);
    FlyingItems* fi = t.Flights()[0];
    EXPECT_EQ(fi->line, 2);
    EXPECT_EQ(fi->object().GetComponent<Sprite>()->sortingOrder, 55);
    // Copied at the throw, so the curve the positions are compared with cannot change during the
    // flight.
    const std::vector<Vec3> nodes = t.path->nodes;
    Checks got = Watch(t, fi, 4);
    ASSERT_EQ(got.at.size(), 3u) << "three checks, the last one ends the flight";
    // These are the orders found on arrival at each check: 55 is still the launch value, and the
    // first two checks bring it down to 33 and then 13.
    const int orders[] = {55, 33, 13};
    const double scales[] = {0.8, 0.6, 0.4};
    for (int k = 0; k < 3; ++k) {
      // The tolerance does not widen with k, so lateness that added up from check to check would
      // fail here. With accuracy on, the checks are due at 0.2, 0.4 and 0.6 s.
      EXPECT_NEAR(got.at[k], c.firstCheck * (k + 1), 1.5 * kFrame) << "check " << k;
      // The path move and the checks keep step: check k finds the item k+1 thirds along its curve.
      const Vec3 on = PathPoint(nodes, (k + 1) / 3.0);
      // The recorded spot is from the frame before the check, so it lies slightly short of the
      // exact third; 0.12 allows for that step.
      EXPECT_NEAR(got.where[k].x, on.x, 0.12) << "check " << k;
      EXPECT_NEAR(got.where[k].y, on.y, 0.12) << "check " << k;
      EXPECT_NEAR(got.scale[k], scales[k], 0.02) << "check " << k;
      EXPECT_EQ(got.order[k], orders[k]) << "check " << k;
    }
  }
}

// An item made by hand at a spot, passing a line, to put one check to the test.
FlyingItems* ItemAt(ThrownFixture& t, int line, Vec3 at) {
  SceneObject* o = t.scene().CreateObject("Item");
  // Switched off before the components go on, so that no flight starts by itself; the tests call
  // Check() by hand on the fields set below.
  o->SetActive(false);
  o->localPosition = at;
  o->AddComponent<Sprite>();
  o->AddComponent<BoxCollider>()->size = {1, 1, 0.2};
  auto* fi = o->AddComponent<FlyingItems>();
  fi->line = line;
  // With life starting at 100, one hit leaves 96, the figure the hit tests look for.
  fi->damage = 4;
  fi->nameInPP = "Tapok";
  return fi;
}

TEST(FlyingItems, AHitNeedsHisLineAndOverlappingBoxesOrTheAccuracyPowerAndHisColliderOn) {
  struct Case {
    const char* what;
    int line;
    // The half sizes of the boxes add up to 0.5 + 0.5 = 1 across and 1 + 0.5 = 1.5 upwards. An
    // item at x 1.0 therefore just touches him and counts, one at 1.001 does not, and (1.0, -3.5)
    // is the corner where both limits are met at once.
    Vec3 at;
    bool accuracy, colliderOn, hit;
  };
  // He stands on line 1 at (0, -2); his box is 1 x 2, the item's 1 x 1.
  const Case cases[] = {
      {"overlapping", 1, {0.5, -2, -1.8}, false, true, true},
      {"touching edges", 1, {1.0, -2.5, -1.8}, false, true, true},
      {"touching corners", 1, {1.0, -3.5, -1.8}, false, true, true},
      {"a hair apart", 1, {1.001, -2, -1.8}, false, true, false},
      {"apart in depth", 1, {0, -2, 0}, false, true, false},
      {"another line", 2, {0, -2, -1.8}, false, true, false},
      {"his collider off", 1, {0, -2, -1.8}, false, false, false},
      {"accuracy, far apart", 1, {6, 3, 0}, true, true, true},
      {"accuracy, another line", 0, {0, -2, -1.8}, true, true, false},
      {"accuracy, his collider off", 1, {0, -2, -1.8}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThrownFixture t;
    t.f.Start();
    t.HoldZhovrak();
    t.PlaceZhovrak(1, 0, -2);
    t.z->object().GetComponent<MeshCollider>()->SetEnabled(c.colliderOn);
    // A static shared by all items, so each row sets it, the false ones too.
    FlyingItems::occuracyOn = c.accuracy;
    FlyingItems* fi = ItemAt(t, c.line, c.at);
    fi->Check();
    EXPECT_FLOAT_EQ(t.f.mg->life, c.hit ? 96 : 100);
    EXPECT_EQ(t.f.store().GetInt("GameMoney"), c.hit ? 10 : 0);
  }
}

TEST(FlyingItems, AHitHurtsPaysAndShowsItselfInOrder) {
  struct Case {
    int line;
    bool facesLeft, bankir;
    double sparks;
    int coins;
    const char* label;
  };
  const Case cases[] = {
      {2, false, false, 1.0, 10, "label_10"},
      {1, true, false, 0.5, 10, "label_10"},
      {0, false, true, 0.4, 20, "label_20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << (c.facesLeft ? ", facing left" : "")
                                    << (c.bankir ? ", banker" : ""));
    ThrownFixture t;
    t.f.Start();
    t.HoldZhovrak();
    t.PlaceZhovrak(c.line, 0, -2);
    t.z->object().localScale = {c.facesLeft ? -1.0 : 1.0, 1, 1};
    // The sparks and the label are expected at 31, one above him, so they are drawn over his
    // sprite.
    t.z->object().GetComponent<Sprite>()->sortingOrder = 30;
    // Starts above zero, or the reset to 0 by the hit could not be seen.
    Zhovrak::punchCount = 2;
    FlyingItems::isBankir = c.bankir;
    // Setting up may already have played sounds; only those after this mark are compared.
    const size_t playedBefore = t.Played().size();
    FlyingItems* fi = ItemAt(t, c.line, {0, -2, -1.8});
    fi->voicePath = {"test/voice"};
    fi->SFXPath = "test/splat";
    ObjectRef item = fi->object().Ref();
    fi->Check();

    // His reaction first: the thrown hit ends the punch run and starts his hit pose.
    EXPECT_EQ(Zhovrak::punchCount, 0);
    EXPECT_TRUE(t.z->IsInvoking(&Zhovrak::RunRapidly));
    // Then his voice, the hit's sound and, after the life and the coins, the label's coin.
    std::vector<std::string> played(t.Played().begin() + static_cast<long>(playedBefore), t.Played().end());
    EXPECT_EQ(played, (std::vector<std::string>{"test/voice", "test/splat", "test/coin"}));
    EXPECT_FLOAT_EQ(t.f.mg->life, 96);
    EXPECT_EQ(t.f.store().GetInt("GameMoney"), c.coins);
    EXPECT_EQ(t.f.store().GetInt("TotalMoney"), c.coins);
    EXPECT_DOUBLE_EQ(t.sparks->startSize, c.sparks);
    EXPECT_EQ(t.sparks->sortingOrder, 31);
    EXPECT_TRUE(t.sparks->IsPlaying());

    auto* label = t.label->GetComponent<Sprite>();
    // He is turned by a negative x scale, and the label has to carry the same sign, or its text
    // would appear mirrored on him.
    const double flip = c.facesLeft ? -1 : 1;
    EXPECT_EQ(label->sprite, c.label);
    EXPECT_DOUBLE_EQ(label->color.a, 1);
    EXPECT_EQ(label->sortingOrder, 31);
    EXPECT_DOUBLE_EQ(t.label->localScale.x, 0.3 * flip) << "it reads the right way round on him";
    EXPECT_DOUBLE_EQ(t.label->localScale.y, 0.3);
    EXPECT_TRUE(!item || item->destroyed()) << "the item ends with its hit";
    // By now the label has grown from 0.3 to its full 1.5; 0.35 s later it has faded out
    // completely.
    t.Run(0.45);
    EXPECT_NEAR(t.label->localScale.x, 1.5 * flip, 1e-9);
    t.Run(0.35);
    EXPECT_NEAR(label->color.a, 0, 1e-9);
  }
}

TEST(FlyingItems, AMissPassesOnUntilTheFarLineOrComesDownShortOnTheMiddleOne) {
  struct Case {
    const char* what;
    int line;
    // The height decides only on the middle line: -1.29 flies on while -1.5 comes down. On the
    // near line the same -1.5 passes.
    double y;
    int nextLine;  // -1: the flight ends with his mocking voice
  };
  const Case cases[] = {
      {"near line", 2, -1.5, 1},
      {"middle line, high enough", 1, -1.29, 0},
      {"middle line, short", 1, -1.5, -1},
      {"far line", 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThrownFixture t;
    t.f.Start();
    t.HoldZhovrak();
    t.PlaceZhovrak(2, 6, -3);  // on no line the item passes
    const size_t playedBefore = t.Played().size();
    FlyingItems* fi = ItemAt(t, c.line, {-5, c.y, -1.8});
    ObjectRef item = fi->object().Ref();
    fi->Check();
    const bool ended = !item || item->destroyed();
    EXPECT_EQ(ended, c.nextLine < 0);
    // The line may be read only while the item lives; after an ended flight fi points at a
    // destroyed component.
    if (!ended) {
      EXPECT_EQ(fi->line, c.nextLine);
    }
    // The size test keeps a sound from before the check from passing as the mocking voice, and
    // keeps back() off an empty list.
    const bool mocked = t.Played().size() > playedBefore && t.Played().back() == "test/miss";
    EXPECT_EQ(mocked, c.nextLine < 0);
    EXPECT_FLOAT_EQ(t.f.mg->life, 100);
  }
}

TEST(FlyingItems, SeveralItemsInFlightEachHitAndPay) {
  ThrownFixture t(1, 5);
  // Shorter than the 0.15 s between throws, so that none of the three is refused.
  t.item->cooldownTime = 0.1f;
  t.StartWithItem();
  t.PlaceZhovrak(0, 0, -1);
  for (int i = 0; i < 3; ++i) {
    t.Throw(0, -1);
    t.Run(0.15);
  }
  EXPECT_EQ(t.Flights().size(), 3u);
  // The last item leaves at 0.3 s and arrives at 1.3 s, well within the 1.65 s run in total. Three
  // hits of 5 take the life to 85 and pay 3 x 10 coins.
  t.Run(1.2);
  EXPECT_TRUE(t.Flights().empty());
  EXPECT_FLOAT_EQ(t.f.mg->life, 85);
  EXPECT_EQ(t.f.store().GetInt("GameMoney"), 30);
}

// Beaten, or turned into the boxer, while the item flew: no outcome, but the item still goes.
TEST(FlyingItems, AFlightThatFindsNoZhovrakStillEndsAndIsRemoved) {
  for (const char* how : {"switched off", "the duel"}) {
    SCOPED_TRACE(how);
    ThrownFixture t;
    t.StartWithItem();
    t.PlaceZhovrak(2, -5, -3);
    t.Throw(-5, -1);
    ASSERT_EQ(t.Flights().size(), 1u);
    ObjectRef item = t.Flights()[0]->object().Ref();
    if (std::string(how) == "the duel") MainGame::isBlue = true;
    t.z->object().SetActive(false);
    t.Run(1.05);
    EXPECT_TRUE(!item || item->destroyed());
    // An item may first be only marked as destroyed. A few frames later the reference itself must
    // read as empty, which shows the object is really removed.
    t.Run(0.1);
    EXPECT_FALSE(item);
    EXPECT_FLOAT_EQ(t.f.mg->life, 100);
    EXPECT_EQ(t.f.store().GetInt("GameMoney"), 0);
  }
}

TEST(FlyingItems, SavedDamageAndSpeedOutsideTheMarketsRangeAreReadAsTheNearest) {
  struct Case {
    int speed, damage;
    // Each line takes a third of a second per speed point: speed 3 gives 1 s. The limits show in
    // the rows: 0 and -4 are read as speed 1, and a huge value as 5, giving 5/3 s. Damage is held
    // between 1 and 100 likewise.
    double lineTime;
    float readDamage;
  };
  for (const Case c : {Case{3, 7, 1, 7}, Case{0, 0, 1.0 / 3, 1}, Case{-4, -10, 1.0 / 3, 1},
                       Case{1 << 30, 1 << 30, 5.0 / 3, 100}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", damage " << c.damage);
    ThrownFixture t(c.speed, c.damage);
    t.StartWithItem();
    t.PlaceZhovrak(0, 8, -1);
    t.Throw(0, 1);
    ASSERT_EQ(t.Flights().size(), 1u);
    EXPECT_NEAR(t.Flights()[0]->timeForOneLine, c.lineTime, 1e-6);
    EXPECT_FLOAT_EQ(t.Flights()[0]->damage, c.readDamage);
    EXPECT_EQ(t.f.store().GetInt("TapokSpeed"), c.speed) << "nothing is written back";
    EXPECT_EQ(t.f.store().GetInt("TapokDamage"), c.damage);
  }
}

// Stands in for Zhovrak's scenery stuns, which the lake and the field play: it notes each call.
class StunProbe : public Zhovrak {
 public:
  // Binds the stuns' names to the probe's own methods, so a stun called by name is noted here
  // instead of being played.
  static void Describe(TypeBuilder<StunProbe>& t) {
    t.Method("FieldStunTomat", &StunProbe::Tomato)
        .Method("FieldStunCrow", &StunProbe::Crow)
        .Method("LakeStunFish", &StunProbe::Fish);
  }
  // Compared as a whole list, so a repeated or additional stun fails a row just as a missing one
  // does.
  std::vector<std::string> calls;
  void Tomato() { calls.push_back("FieldStunTomat"); }
  void Crow() { calls.push_back("FieldStunCrow"); }
  void Fish() { calls.push_back("LakeStunFish"); }
};

TEST(FlyingItems, AMissOnTheFarLineInTheFieldOrAtTheLakeSetsOffTheSceneryThere) {
  // The registry outlives a single test run, so a repeat in the same process must not register the
  // type again. Zhovrak is given as the base so that the probe can be found in his place.
  if (!Types().Find("StunProbe")) Types().Register<StunProbe, Zhovrak>("StunProbe");
  struct Case {
    const char* what;
    int level, line;
    // The rows close in on the bed's lower edge: 0.85 still counts as the bed and 0.8 is below it.
    double x, y;
    std::vector<std::string> stuns;
  };
  const Case cases[] = {
      {"field, the tomato bed", 2, 0, 6.0, 2.0, {"FieldStunTomat"}},
      {"field, the scarecrow's crow", 2, 0, 0, 1.0, {"FieldStunCrow"}},
      {"field, the bed's corner", 2, 0, 5.2, 0.85, {"FieldStunTomat"}},
      {"field, below the bed", 2, 0, 6.0, 0.8, {}},
      {"field, the bed on the middle line", 2, 1, 6.0, 2.0, {}},
      {"lake, the lilies", 1, 0, 6.0, -1.0, {"LakeStunFish"}},
      {"lake, the tomato's spot", 1, 0, 6.0, 2.0, {}},
      {"house", 0, 0, 6.0, 2.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous row left behind; it has to come before the level is set, or that
    // could be wiped too.
    Types().ResetStatics();
    MainMenu::currentLevel = c.level;
    Engine engine;
    auto s = std::make_unique<Scene>(engine, "Stuns");
    SceneObject* zo = s->CreateObject("Zhovrak");
    zo->localPosition = {-8, -4, -1.8};
    zo->AddComponent<MeshCollider>()->size = {1, 1, 0.2};
    auto* probe = zo->AddComponent<StunProbe>();
    SceneObject* item = s->CreateObject("Item");
    item->SetActive(false);
    item->localPosition = {c.x, c.y, -1.8};
    item->AddComponent<BoxCollider>();
    auto* fi = item->AddComponent<FlyingItems>();
    fi->line = c.line;
    // The engine takes over the scene here and keeps its objects alive, so probe and fi stay
    // usable after the move.
    engine.AdoptScene(std::move(s));
    Zhovrak::currentLine = 2;
    fi->Check();
    EXPECT_EQ(probe->calls, c.stuns);
  }
}

}  // namespace
}  // namespace zh
