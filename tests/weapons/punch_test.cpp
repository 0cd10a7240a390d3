// Melee weapons: who gets hit where, how hard, when the heroine tires, and swings that keep their
// real-time length under slow motion.
#include "weapons/punch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/game_types.h"
#include "dialogs/touch_target.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

class PunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    Log::Clear();

    auto s = std::make_unique<Scene>(engine, "PunchFixture");
    SceneObject* camObj = s->CreateObject("Main Camera");
    camObj->localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<Camera>();

    // The controller stays switched off: its start-up is not under test, only what the weapon calls
    // on it. Zhovrak and his double are out, as in a fight; without lines he stands where a test
    // puts him.
    SceneObject* gameObj = s->CreateObject("Game");
    gameObj->SetActive(false);
    game = gameObj->AddComponent<MainGame>();
    zhovObj = s->CreateObject("Zhovrak");
    zhovObj->localPosition = {0, 2, 0};
    zhov = zhovObj->AddComponent<Zhovrak>();
    mesh = zhovObj->AddComponent<MeshCollider>();
    blue = s->CreateObject("BlueZhovrak");
    game->blueZhov = blue->Ref();

    tired = s->CreateObject("Tired");
    tired->localScale = {0, 0, 1};
    anim = s->CreateObject("Hand");
    anim->SetActive(false);

    weapon = s->CreateObject("Weapon");
    weapon->localPosition = {0, -4, 0};
    box = weapon->AddComponent<BoxCollider>();
    box->size = {2, 2, 0.2};
    weapon->SetActive(false);
    punch = weapon->AddComponent<Punch>();
    punch->main.Set(gameObj->Ref(), game);
    punch->anim = anim->Ref();
    punch->damage = 10;

    game->zhovrak.Set(zhovObj->Ref(), zhov);
    game->mainCamera.Set(camObj->Ref(), cam);
    game->tired = tired->Ref();
    engine.AdoptScene(std::move(s));
    Zhovrak::isAlive = true;
  }

  void Arm(PunchType type) {
    punch->punchType = type;
    weapon->SetActive(true);
  }

  // A real finger: picking goes through the colliders, so a switched-off one is not found.
  void Touch() {
    Vec2 at = engine.WorldToScreen(weapon->Position());
    engine.input().PointerDown(at.x, at.y);
    engine.Frame();
    engine.input().PointerUp(at.x, at.y);
    engine.Frame();
  }

  void RunReal(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) engine.Frame();
  }

  void PlaceZhovrak(int line, double dx, bool hittable) {
    Zhovrak::currentLine = line;
    zhovObj->localPosition.x = dx;
    mesh->SetEnabled(hittable);
  }

  Engine engine;
  MainGame* game = nullptr;
  Zhovrak* zhov = nullptr;
  SceneObject* zhovObj = nullptr;
  SceneObject* blue = nullptr;
  MeshCollider* mesh = nullptr;
  SceneObject* tired = nullptr;
  SceneObject* anim = nullptr;
  SceneObject* weapon = nullptr;
  BoxCollider* box = nullptr;
  Punch* punch = nullptr;
};

struct HitCase {
  PunchType type;
  int line;
  double dx;
  bool hittable;
  bool duel;
  bool hit;
};

TEST_F(PunchTest, HitTableByLineDistanceColliderAndDuel) {
  const HitCase cases[] = {
      // The fist and the battledore reach only the nearest line, near the middle of the view.
      {PunchType::FIST, 2, 0.0, true, false, true},
      {PunchType::FIST, 2, 3.0, true, false, true},
      {PunchType::FIST, 2, -3.01, true, false, false},
      {PunchType::FIST, 1, 1.0, true, false, false},
      {PunchType::FIST, 2, 1.0, false, false, false},
      {PunchType::BATTLEDORE, 2, 2.0, true, false, true},
      {PunchType::BATTLEDORE, 1, 2.0, true, false, false},
      // The mop also reaches the middle line.
      {PunchType::MOP, 1, 1.0, true, false, true},
      {PunchType::MOP, 2, 1.0, true, false, true},
      {PunchType::MOP, 0, 1.0, true, false, false},
      {PunchType::MOP, 1, 1.0, false, false, false},
      // The glove ignores the line and the collider: it hits him even while he flees.
      {PunchType::GLOVE, 0, 1.0, false, false, true},
      {PunchType::GLOVE, 2, 4.0, true, false, false},
      // In the duel everything hits.
      {PunchType::FIST, 0, 9.0, false, true, true},
      {PunchType::MOP, 0, 9.0, false, true, true},
      {PunchType::GLOVE, 0, 9.0, false, true, true},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " line " << c.line << " dx "
                                    << c.dx << " hittable " << c.hittable << " duel " << c.duel);
    punch->punchType = c.type;
    PlaceZhovrak(c.line, c.dx, c.hittable);
    MainGame::isBlue = c.duel;
    EXPECT_EQ(punch->WouldHit(), c.hit);
  }
}

struct OutOfFightCase {
  const char* what;
  bool duel;
  bool enemyOut;   // his object is active
  bool doubleOut;  // the double's object is active
  bool alive;
};

// The restart window switches him off for a second and a half; a won fight has ended him. A touch
// then must not hit, or a restart could still win the abandoned fight.
TEST_F(PunchTest, NoHitWhileHeIsOffOrTheFightIsOver) {
  const OutOfFightCase cases[] = {
      {"restart window", false, false, false, true},
      {"duel restart window", true, false, false, true},
      {"fight won", false, true, false, false},
      {"duel won", true, false, true, false},
  };
  for (const OutOfFightCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceZhovrak(2, 0, true);
    MainGame::isBlue = c.duel;
    zhovObj->SetActive(c.enemyOut);
    blue->SetActive(c.doubleOut);
    Zhovrak::isAlive = c.alive;
    for (PunchType type : {PunchType::FIST, PunchType::GLOVE, PunchType::MOP}) {
      punch->punchType = type;
      EXPECT_FALSE(punch->WouldHit()) << static_cast<int>(type);
    }
  }
  // And the glove through a real touch in the restart window: the swing plays, nothing lands.
  zhovObj->SetActive(false);
  blue->SetActive(false);
  MainGame::isBlue = false;
  Zhovrak::isAlive = true;
  game->life = 10;
  Arm(PunchType::GLOVE);
  Touch();
  EXPECT_FLOAT_EQ(game->life, 10);
  EXPECT_TRUE(anim->activeSelf());
}

// A damaged save may hold any integer; a weapon with negative damage would heal him.
TEST_F(PunchTest, AHitNeverHeals) {
  engine.store().SetInt("BroomDamage", -40);
  punch->nameInPP = "Broom";
  MainGame::isBlue = true;
  Arm(PunchType::BROOM);
  EXPECT_FLOAT_EQ(punch->damage, 0);
  EXPECT_EQ(engine.store().GetInt("BroomDamage"), -40) << "the save is left as it is";
  EXPECT_TRUE(Log::Contains("BroomDamage"));
  game->life = 50;
  Touch();
  EXPECT_FLOAT_EQ(game->life, 50);

  punch->damage = 10;
  Punch::strengthInd = -1.5f;
  EXPECT_LE(punch->HitLifeChange(), 0);
}

struct DamageCase {
  PunchType type;
  int strengthLevel;
  int costume;
  double lifeLost;
};

TEST_F(PunchTest, DamageByStrengthAndCostumeThroughATouch) {
  const DamageCase cases[] = {
      {PunchType::FIST, 0, 0, 10.0},          {PunchType::FIST, 3, 2, 10.0 * 1.3 / 1.5},
      {PunchType::MOP, 5, 1, 10 * 1.5 * 0.5}, {PunchType::GLOVE, 1, 0, 11.0},
      {PunchType::BATTLEDORE, 2, 2, 8.0},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " strength " << c.strengthLevel
                                    << " costume " << c.costume);
    Types().ResetStatics();
    Zhovrak::isAlive = true;  // as the fixture left him
    Punch::strengthInd = MainMenu::strengthInds[c.strengthLevel];
    Zhovrak::currentRole = c.costume;
    MainGame::isBlue = true;  // always a hit; the table above covers the rest
    game->life = 100;
    weapon->SetActive(false);
    Arm(c.type);
    Touch();
    EXPECT_NEAR(100 - game->life, c.lifeLost, 1e-4);
    EXPECT_EQ(Zhovrak::punchCount, 1);
    RunReal(1.0);  // let the swing end before the next row
    Zhovrak::punchCount = 0;
  }
}

TEST_F(PunchTest, StoreNameReplacesEditorDamage) {
  engine.store().SetInt("MopDamage", 7);
  punch->nameInPP = "Mop";
  Arm(PunchType::MOP);
  EXPECT_FLOAT_EQ(punch->damage, 7);

  // The bare fist keeps what the editor gave it.
  weapon->SetActive(false);
  punch->nameInPP.clear();
  punch->damage = 12;
  weapon->SetActive(true);
  EXPECT_FLOAT_EQ(punch->damage, 12);

  // A weapon owned by a win but never upgraded has no saved damage: it keeps the editor's.
  weapon->SetActive(false);
  engine.store().SetInt("Broom", 1);
  punch->nameInPP = "Broom";
  punch->damage = 9;
  weapon->SetActive(true);
  EXPECT_FLOAT_EQ(punch->damage, 9);
}

TEST_F(PunchTest, MissStillSwingsAndComesBack) {
  PlaceZhovrak(0, 8, true);
  Arm(PunchType::FIST);
  game->life = 100;
  Touch();
  EXPECT_FLOAT_EQ(game->life, 100);
  EXPECT_TRUE(anim->activeSelf());
  EXPECT_FALSE(box->enabled());
  RunReal(0.5);
  EXPECT_FALSE(anim->activeSelf());
  EXPECT_TRUE(box->enabled());
}

TEST_F(PunchTest, SecondTouchMidSwingDoesNothing) {
  MainGame::isBlue = true;
  Arm(PunchType::BATTLEDORE);
  game->life = 100;
  Touch();
  Touch();  // the collider is off: the finger finds nothing
  EXPECT_FLOAT_EQ(game->life, 90);
  EXPECT_EQ(Zhovrak::punchCount, 1);
}

TEST_F(PunchTest, KillingBlowStopsThePunch) {
  MainGame::isBlue = true;
  Arm(PunchType::FIST);
  game->life = 5;
  Touch();
  EXPECT_FLOAT_EQ(game->life, 0);
  EXPECT_FALSE(Zhovrak::isAlive);
  // No swing, no reaction, and the weapon is not made ready again.
  EXPECT_FALSE(anim->activeSelf());
  EXPECT_EQ(Zhovrak::punchCount, 0);
  RunReal(1.0);
  EXPECT_FALSE(box->enabled());
}

struct EnduranceCase {
  int level;
  int hitsToTire;
  double rest;
};

TEST_F(PunchTest, TiresAfterTheRunOfHitsOfHerEnduranceLevel) {
  const EnduranceCase cases[] = {{0, 3, 3.0}, {2, 4, 2.0}, {5, 6, 1.5}};
  for (const EnduranceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "endurance " << c.level);
    Types().ResetStatics();
    Zhovrak::isAlive = true;  // as the fixture left him
    Punch::numberOfPunches = MainMenu::numbersOfPunches[c.level];
    Punch::delayForRest = MainMenu::delaysForRest[c.level];
    Zhovrak::punchCount = 0;
    tired->localScale = {0, 0, 1};
    // In the duel he never flees, so the count runs on; she still tires.
    MainGame::isBlue = true;
    weapon->SetActive(false);
    Arm(PunchType::FIST);
    game->life = 100;

    for (int i = 1; i < c.hitsToTire; ++i) {
      Touch();
      RunReal(0.45);
      ASSERT_TRUE(Punch::canFight) << "tired after " << i << " hits";
    }
    Touch();
    EXPECT_FALSE(Punch::canFight);
    EXPECT_EQ(Zhovrak::punchCount, 0);
    RunReal(0.45);
    EXPECT_NEAR(tired->localScale.x, 1, 1e-9);
    EXPECT_NEAR(tired->localScale.y, 1, 1e-9);

    // Resting: the swing is over and the weapon is ready, but touches are ignored.
    const float lifeWhenTired = game->life;
    Touch();
    EXPECT_FLOAT_EQ(game->life, lifeWhenTired);

    RunReal(c.rest - 0.45 - 2.0 / 60 - 0.05);
    EXPECT_FALSE(Punch::canFight);
    RunReal(0.1);
    EXPECT_TRUE(Punch::canFight);
    RunReal(0.35);
    EXPECT_NEAR(tired->localScale.x, 0, 1e-9);
  }
}

TEST_F(PunchTest, EveryMeleeWeaponWaitsOutTheSameRest) {
  Punch::canFight = false;
  MainGame::isBlue = true;
  Arm(PunchType::GLOVE);
  game->life = 100;
  Touch();
  EXPECT_FLOAT_EQ(game->life, 100);
  EXPECT_TRUE(box->enabled());
}

struct SwingCase {
  PunchType type;
  double scale;
  double firstPointAt;  // real seconds
  double readyAt;       // real seconds
};

TEST_F(PunchTest, SwingsKeepTheirRealTimeUnderSlowMotion) {
  Punch::timeForPunch = 0.5f;  // speed level 3; the fist and glove ignore it
  const SwingCase cases[] = {
      {PunchType::FIST, 1.0, 0.15, 0.4},  {PunchType::FIST, 0.3, 0.15, 0.4},
      {PunchType::GLOVE, 0.3, 0.15, 0.5}, {PunchType::BATTLEDORE, 0.3, 0.25, 0.6},
      {PunchType::MOP, 1.0, 0.25, 0.6},
  };
  PlaceZhovrak(0, 8, true);  // misses: only the swing is looked at
  for (const SwingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " scale " << c.scale);
    engine.SetTimeScale(c.scale);
    anim->localPosition = {0, 0, 0};
    anim->localRotation = {0, 0, 0};
    weapon->SetActive(false);
    Arm(c.type);
    Log::Clear();

    Vec2 at = engine.WorldToScreen(weapon->Position());
    engine.input().PointerDown(at.x, at.y);
    engine.Frame();  // the touch lands at the start of this frame
    engine.input().PointerUp(at.x, at.y);
    RunReal(c.firstPointAt - 1.0 / 60 + 0.025);
    switch (c.type) {
      case PunchType::FIST:
        EXPECT_NEAR(anim->localPosition.x, -3.4, 1e-6);
        EXPECT_NEAR(anim->localPosition.y, -0.5, 1e-6);
        break;
      case PunchType::GLOVE:
        EXPECT_NEAR(anim->localPosition.x, 4.0, 1e-6);
        EXPECT_NEAR(anim->localPosition.y, -1.5, 1e-6);
        EXPECT_TRUE(Log::Contains("PlayGloveAnim"));
        break;
      case PunchType::BATTLEDORE:
        EXPECT_NEAR(anim->localRotation.z, 350, 1e-6);
        break;
      default:
        EXPECT_NEAR(anim->localRotation.z, 15, 1e-6);
        break;
    }
    RunReal(c.readyAt - c.firstPointAt - 0.05);
    EXPECT_FALSE(box->enabled());
    EXPECT_TRUE(anim->activeSelf());
    RunReal(0.07);
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(anim->activeSelf());
  }
}

TEST_F(PunchTest, RestKeepsItsRealTimeUnderSlowMotion) {
  engine.SetTimeScale(0.3);
  MainGame::isBlue = true;
  Punch::numberOfPunches = 1;
  Punch::delayForRest = 2.0f;
  Arm(PunchType::FIST);
  Touch();
  ASSERT_FALSE(Punch::canFight);
  RunReal(1.9);
  EXPECT_FALSE(Punch::canFight);
  RunReal(0.15);
  EXPECT_TRUE(Punch::canFight);
}

// A held thing without a punch of its own must not lock itself up after one touch.
TEST_F(PunchTest, BroomSwingsAndComesBack) {
  MainGame::isBlue = true;
  Arm(PunchType::BROOM);
  game->life = 100;
  Touch();
  EXPECT_FLOAT_EQ(game->life, 90);
  RunReal(1.0);
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(anim->activeSelf());
}

TEST_F(PunchTest, TouchAreaIsAtLeastAFingertip) {
  box->size = {0.1, 0.1, 0.2};
  weapon->localScale = {2, 1, 1};
  Arm(PunchType::FIST);
  const double min = MinTouchSize(engine);
  // 48 px of a 720 px high screen that shows 10 units.
  EXPECT_NEAR(min, 48.0 * 10 / 720, 1e-9);
  EXPECT_NEAR(box->size.x * 2, min, 1e-9);
  EXPECT_NEAR(box->size.y, min, 1e-9);

  // Larger areas are left as the scene made them.
  weapon->SetActive(false);
  box->size = {3, 2, 0.2};
  weapon->SetActive(true);
  EXPECT_DOUBLE_EQ(box->size.x, 3);
}

}  // namespace
}  // namespace zh
