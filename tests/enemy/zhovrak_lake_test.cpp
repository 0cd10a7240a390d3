// The reduced lake walker on a small scene of its own: what it does differently from Zhovrak.
#include "enemy/zhovrak_lake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"

namespace zh::test {
namespace {

// Pairs the component with a reference to the object that owns it, so the component has to be
// attached to an object already.
template <class T>
Ref<T> RefTo(T* c) {
  return Ref<T>(c->object().Ref(), c);
}

// Builds the walker's scene by hand for each test and steps the engine frame by frame. The engine
// is declared before the scene's owner, so a scene that a test never hands over is destroyed while
// the engine still exists.
class ZhovrakLakeTest : public ::testing::Test {
 protected:
  Engine engine;
  std::unique_ptr<Scene> owned;
  Scene* scene = nullptr;
  SceneObject* obj = nullptr;
  Zhovrak_Lake* lake = nullptr;
  SpriteAnimator* anim = nullptr;
  MeshCollider* collider = nullptr;
  SceneObject* headObj = nullptr;
  Sprite* duck = nullptr;
  SceneObject* furnaceCover = nullptr;
  SceneObject* bottle = nullptr;
  MainGame* main = nullptr;
  SceneObject* blue = nullptr;

  void SetUp() override {
    RegisterGame();
    // Lines, punch counts and the bar's level are statics that outlive a scene. Without this
    // reset, and the one in TearDown, one test's values would leak into the next.
    Types().ResetStatics();
    owned = std::make_unique<Scene>(engine, "LakeWalker");
    scene = owned.get();
    // Makes twelve clips, four kinds for each of three costumes, named like "walk_0". The lists
    // given to the walker further down build the same names, and the two must stay in step.
    for (const char* kind : {"walk", "run", "hit", "drink"})
      for (int role = 0; role < 3; ++role)
        scene->AddClip({std::string(kind) + "_" + std::to_string(role), {"a", "b"}, 10, true});

    SceneObject* mainObj = scene->CreateObject("Main");
    mainObj->SetActive(false);
    main = mainObj->AddComponent<MainGame>();
    main->alcoBar = RefTo(scene->CreateObject("AlcoBar")->AddComponent<AlcoBar>());
    SceneObject* cam = scene->CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    main->mainCamera = RefTo(cam->AddComponent<Camera>());
    cam->AddComponent<CameraAcc>();
    blue = scene->CreateObject("Blue");
    blue->SetActive(false);

    obj = scene->CreateObject("ZhovrakLake");
    obj->AddComponent<Sprite>();
    anim = obj->AddComponent<SpriteAnimator>();
    collider = obj->AddComponent<MeshCollider>();
    collider->size = {1, 2, 0.2};
    obj->AddComponent<AudioSource>();
    headObj = scene->CreateObject("Head", obj);
    headObj->AddComponent<Sprite>();
    Head* head = headObj->AddComponent<Head>();
    SceneObject* duckObj = scene->CreateObject("Duck", obj);
    duck = duckObj->AddComponent<Sprite>();
    duckObj->SetActive(false);
    furnaceCover = scene->CreateObject("FurnaceCover");
    furnaceCover->AddComponent<Sprite>();
    furnaceCover->SetActive(false);
    bottle = scene->CreateObject("Bottle");
    bottle->AddComponent<Sprite>();

    lake = obj->AddComponent<Zhovrak_Lake>();
    lake->main = RefTo(main);
    lake->head = RefTo(head);
    lake->duck = RefTo(duck);
    lake->blueZhov = blue->Ref();
    lake->behindFurnace = furnaceCover->Ref();
    // The hiding test counts on this second: its cover is up at 0.55 s and down again 1.0 s later.
    lake->timeToHide = 1;
    for (int i = 0; i < 3; ++i) {
      RunningLines l;
      l.leftBorder = {-3.0 - i, -1.0 - i};
      l.rightBorder = {3.0 + i, -1.0 - i};
      l.scale = 0.6f + 0.2f * i;
      l.speed = 0.5f;
      l.index = 10 + 20 * i;
      lake->runningLines.push_back(l);
    }
    auto names = [](const char* kind) {
      std::vector<std::string> v;
      for (int role = 0; role < 3; ++role) v.push_back(std::string(kind) + "_" + std::to_string(role));
      return v;
    };
    lake->walk_anim = names("walk");
    lake->run_anim = names("run");
    lake->hit_anim = names("hit");
    lake->drink_anim = names("drink");
    lake->heads = {"head_0", "head_1", "head_2"};
  }

  void TearDown() override { Types().ResetStatics(); }

  // Hands the scene to the engine, which leaves the owner empty, so a test calls it once. The raw
  // pointers keep working because the Scene object itself does not move.
  void Start() { engine.AdoptScene(std::move(owned)); }
  // Turns seconds into whole frames at 60 a second. Rounding rather than truncating keeps the
  // count right when the product falls just under a whole number; 0.55 s gives 33 frames.
  void RunFor(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Frame();
  }
};

TEST_F(ZhovrakLakeTest, StartsOnLineZeroAtDepthEightWithItsDuckSortedAndItsOwnState) {
  Zhovrak::currentLine = 1;
  Start();
  EXPECT_DOUBLE_EQ(obj->Position().x, -3);
  EXPECT_DOUBLE_EQ(obj->Position().y, -1);
  EXPECT_DOUBLE_EQ(obj->Position().z, 8);
  EXPECT_EQ(duck->sortingOrder, 11);
  EXPECT_FALSE(duck->object().activeSelf()) << "the variant shows no costume props";
  EXPECT_TRUE(Zhovrak_Lake::isAlive);
  EXPECT_FALSE(Zhovrak::isAlive) << "Zhovrak's own state is not this walker's";

  std::set<int> lines;
  // Lines are changed by chance, so 150 seconds are sampled to give each of the three time to turn
  // up.
  for (int i = 0; i < 300; ++i) {
    RunFor(0.5);
    lines.insert(Zhovrak_Lake::currentLine);
    const RunningLines& line = lake->runningLines[Zhovrak_Lake::currentLine];
    // Order and depth are compared only in samples where he is walking; samples showing another
    // clip are passed over.
    if (anim->CurrentClip() == "walk_0") {
      EXPECT_EQ(duck->sortingOrder, line.index + 1);
      EXPECT_DOUBLE_EQ(obj->Position().z, 8);
    }
  }
  EXPECT_EQ(lines, (std::set<int>{0, 1, 2}));
  // Still the value set at the top, after many line changes of his own.
  EXPECT_EQ(Zhovrak::currentLine, 1);
}

TEST_F(ZhovrakLakeTest, CostumeTwoFromTheMenuKeepsItOffLineTwoButItsOwnCostumeStaysZero) {
  // The menu's choice is stored in Zhovrak's static. Here it may only limit the lines; the clips,
  // the head and the bottle's amount must still come from entry 0.
  Zhovrak::currentRole = 2;
  PlacesForBottles place;
  place.bottle = bottle->Ref();
  place.funcToStart = MethodName{"BottleOnTable"};
  // One amount for each costume: entry 0 gives the 40 expected below, while the menu's costume 2
  // would give 80.
  place.values = {40, 60, 80};
  place.pos = {0, -1};
  lake->bottlesPlaces = {SetOfBottles{{place}}, SetOfBottles{{place}}};
  Start();
  EXPECT_EQ(headObj->GetComponent<Sprite>()->sprite, "head_0");
  std::set<int> lines;
  bool drank = false;
  // Steps of a tenth of a second catch the drink while its clip is still playing. The loop gives
  // up after 60 seconds, and the check after it then fails.
  for (int i = 0; i < 600 && !drank; ++i) {
    const float before = AlcoBar::alcoLevel;
    RunFor(0.1);
    lines.insert(Zhovrak_Lake::currentLine);
    if (AlcoBar::alcoLevel > before) {
      drank = true;
      EXPECT_FLOAT_EQ(AlcoBar::alcoLevel - before, 40) << "costume 0's amount";
      EXPECT_EQ(anim->CurrentClip(), "drink_0");
      EXPECT_FALSE(bottle->activeSelf());
    } else {
      EXPECT_EQ(anim->CurrentClip(), "walk_0");
    }
  }
  EXPECT_TRUE(drank);
  for (int i = 0; i < 400; ++i) {
    RunFor(0.5);
    lines.insert(Zhovrak_Lake::currentLine);
  }
  EXPECT_FALSE(lines.count(2)) << "line 2 is closed to costume 2";
  EXPECT_TRUE(lines.count(1));
}

TEST_F(ZhovrakLakeTest, SpecialItemsAndPowersMakeAnOrdinaryHit) {
  Start();
  RunFor(0.3);
  Zhovrak::isLiani = true;  // a power that would hold Zhovrak in place
  for (const char* item : {"Field_krapiva", "Field_antijuk", "Lake_banka"}) {
    SCOPED_TRACE(item);
    // Starts well above zero so that any cleansing would show as a drop.
    AlcoBar::alcoLevel = 200;
    lake->PauseRunning(item);
    EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 200) << "no cleansing";
    EXPECT_FALSE(headObj->activeSelf());
    EXPECT_EQ(anim->CurrentClip(), "hit_0");
    EXPECT_TRUE(collider->enabled()) << "no nettle: he can still be hit";
    EXPECT_EQ(headObj->GetComponent<Sprite>()->color, (Color{1, 1, 1, 1}));
    // This wait and the next bracket the one-second hit: still down at 0.95 s, running at 1.05 s.
    RunFor(0.95);
    EXPECT_FALSE(lake->IsRoutineRunning("ZhovrakMove"));
    EXPECT_EQ(anim->CurrentClip(), "hit_0");
    RunFor(0.1);
    EXPECT_EQ(anim->CurrentClip(), "run_0") << "off after one second, as after any hit";
    RunFor(2);
  }
  // The three items have left the counter alone; the two punches that follow each add one.
  EXPECT_EQ(Zhovrak_Lake::punchCount, 0);
  lake->PauseRunning("punch");
  lake->PauseRunning("punch");
  EXPECT_EQ(Zhovrak_Lake::punchCount, 2);
  EXPECT_EQ(Zhovrak::punchCount, 0);
}

TEST_F(ZhovrakLakeTest, WithoutHidingPlacesItRunsToAnEndOfItsLine) {
  Start();
  RunFor(0.3);
  int hidden = 0;
  for (int i = 0; i < 40; ++i) {
    Zhovrak_Lake::currentLine = 0;
    obj->SetPosition({0, -1, 8});
    lake->RunRapidly();
    EXPECT_TRUE(lake->IsInvoking("StartRunning")) << "flight " << i;
    hidden += lake->IsInvoking("HideFurnace");
    // Drops the pending calls and the movement, so that nothing from this flight is counted in the
    // next one.
    lake->CancelInvoke();
    scene->tweens().StopAll(*obj);
  }
  EXPECT_EQ(hidden, 0);

  // With a place the far line's flights sometimes end there, behind its cover.
  lake->hideSpots = {HideSpots{{1, -1}, MethodName{"HideFurnace"}}};
  // Whether a flight ends at the place is chance, so it is tried up to forty times. The last
  // flight is left pending for the steps below.
  for (int i = 0; i < 40 && !lake->IsInvoking("HideFurnace"); ++i) {
    lake->CancelInvoke();
    lake->RunRapidly();
  }
  ASSERT_TRUE(lake->IsInvoking("HideFurnace"));
  RunFor(0.55);
  EXPECT_TRUE(furnaceCover->activeSelf());
  EXPECT_FALSE(collider->Hittable());
  RunFor(1.0);
  EXPECT_FALSE(furnaceCover->activeSelf());
  EXPECT_TRUE(collider->enabled());
}

// The lists are compared in row order, so moving a row in a table fails here just as adding or
// removing one does.
TEST_F(ZhovrakLakeTest, HasTheHousePlacesOnly) {
  const TypeInfo* type = Types().Find("Zhovrak_Lake");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Family(Zhovrak::kHidingFamily)->Column("hide"),
            (std::vector<std::string>{"HideHanger", "HideCupboard", "HideFurnace"}));
  EXPECT_EQ(type->Family(Zhovrak::kDrinkingFamily)->Column("drink"),
            (std::vector<std::string>{"BottleInSmallcupboard", "BottleOnTable", "BottleOnFurnace",
                                      "BottleOnCupboard", "BottleInChest"}));
  // A null result means the type has no method of that name registered.
  for (const char* absent : {"Lake_HideFarBoat", "BottleLake", "LakeStunFish", "StopForSuper",
                             "SetNormalColor", "HideAllAnimations", "TamsaActivation"})
    EXPECT_EQ(type->Method(absent), nullptr) << absent;
}

TEST_F(ZhovrakLakeTest, AFullBarTurnsItIntoTheBoxer) {
  Start();
  RunFor(0.3);
  // The level is set directly instead of being drunk up, and the flight begun next leads to the
  // change within 2.1 s.
  AlcoBar::alcoLevel = 500;
  lake->RunRapidly();
  RunFor(2.1);
  EXPECT_TRUE(MainGame::isBlue);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_TRUE(blue->activeSelf());
}

}  // namespace
}  // namespace zh::test
