// The shipped lake and field fights, loaded headless: their hiding places, bottles, stuns and wins
// played on the scenes' own data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "dialogs/alert_win.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"
#include "weapons/punch.h"

namespace zh {
namespace {

// Plays the lake and field fights frame by frame on their shipped scene data and checks where he
// stands, what can be touched, what is shown and what is stored. Most tests go through one
// fixture, whose Start picks the level and costume, loads the scene and runs it until he is on the
// field. A test then forces the state it needs, by placing him on a line, calling a method by name
// or pressing a point of the screen, and advances time with Run. Level, costume, line and alcohol
// live in statics shared between scenes, so they are reset before a test and set before the code
// that reads them. The last two tests need no running fight and load scenes on engines of their
// own.
constexpr double kFrame = 1.0 / 60.0;

class PlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types are registered before their statics are reset. The reset keeps a line, role or alcohol
    // level left by one test from leaking into the next.
    RegisterGame();
    Types().ResetStatics();
  }

  // The scene as the menu starts it, run to the moment the fight begins.
  void Start(const std::string& name, int costume = 0) {
    // Level and costume are statics, so they are set ahead of LoadScene for the scene to start
    // with them. The function returns void because gtest's fatal assertions can't be used in one
    // that returns a value.
    MainMenu::currentLevel = LevelOfScene(name);
    Zhovrak::currentRole = costume;
    engine.store().SetInt("FirstGame", 1);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene(name, &errors)) << (errors.empty() ? "" : errors.front());
    main = engine.scene()->FindComponent<MainGame>();
    ASSERT_NE(main, nullptr);
    z = main->zhovrak.get();
    ASSERT_NE(z, nullptr);
    // 7.2 seconds are 432 frames, after which his object must be active. Tests therefore begin
    // with him already on the field.
    Run(7.2);
    ASSERT_TRUE(z->object().activeSelf());
  }

  void Run(double seconds) {
    // Time moves in whole frames of 1/60 s. The count is rounded, not cut, since a sum such as 0.5
    // + 2 * kFrame may come out just below 32 and would lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Frame();
  }

  SceneObject* Find(const std::string& path) const { return engine.scene()->Find(path); }
  SceneObject& Body() const { return z->object(); }
  MeshCollider& Collider() const { return *Body().GetComponent<MeshCollider>(); }
  const RunningLines& Line(int i) const { return z->runningLines.at(i); }

  // Stops his walk as a hit would, leaves him on a line, and asks for flights until one goes to
  // the place (the choice is random).
  bool FleeInto(const std::string& hide, int line) {
    // Both his walk and any flight already waiting are stopped first, so that the only flight that
    // can start is one asked for in the loop below.
    z->PauseRunning("punch");
    z->CancelInvoke("RunRapidly");
    Zhovrak::currentLine = line;
    for (int i = 0; i < 60; ++i) {
      // Each try starts a third of the way from the middle to the left border, for example at x =
      // -3 for a border at -9, and on the line's own height.
      Body().SetPosition({Line(line).leftBorder.x / 3, Line(line).leftBorder.y, Zhovrak::kBodyZ});
      z->RunRapidly();
      // A flight to the wanted place shows as a pending call of its hide method. On success that
      // call and the dash are left running for the caller to play out.
      if (z->IsInvoking(hide)) return true;
      // A flight to another place is undone completely, both its pending calls and its tweens, or
      // it would go on alongside the next try. After 60 misses the caller gets false.
      z->CancelInvoke();
      engine.scene()->tweens().StopAll(Body());
    }
    return false;
  }

  Engine engine;
  // Both point into the scene the engine loaded last. Start fetches them again on every load, so
  // pointers taken from an earlier scene must not be kept across it.
  MainGame* main = nullptr;
  Zhovrak* z = nullptr;
};

// One flight to check: the line he leaves, the hide method it must end in and the side he comes
// out on. Whether a cover is named also decides which checks and which dash time apply.
struct HideCase {
  const char* scene;
  const char* hide;
  int line;
  const char* cover;  // shown while he is inside; null where he freezes in sight
  Direction out;      // towards the border of his line he dashes to
};

// Joins the shared fixture with a test parameter, so that one test body runs for each row of its
// table. The other parameterised fixtures here do the same.
class PlaceHidingTest : public PlaceTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(PlaceHidingTest, HidesOutOfReachAndComesOutAtItsBorder) {
  const HideCase& c = GetParam();
  Start(c.scene);
  ASSERT_TRUE(FleeInto(c.hide, c.line)) << "no flight from line " << c.line << " reaches " << c.hide;
  // The spot's index was set by the flight FleeInto kept, so it can be read only after that call
  // has succeeded.
  const HideSpots& spot = z->hideSpotsForLines.at(c.line).spots.at(z->currentHideSpot);
  SceneObject* cover = c.cover ? Find(c.cover) : nullptr;
  if (c.cover) {
    ASSERT_NE(cover, nullptr) << c.cover;
  }

  // Half a second for the dash to the spot and two frames to spare, 32 frames in all, after which
  // he must stand on it exactly.
  Run(0.5 + 2 * kFrame);
  EXPECT_NEAR(Body().Position().x, spot.position.x, 1e-6);
  EXPECT_NEAR(Body().Position().y, spot.position.y, 1e-6);
  EXPECT_FALSE(Collider().Hittable()) << "taps and thrown items pass him while he hides";
  EXPECT_FALSE(z->head->object().activeSelf());
  if (cover) {
    EXPECT_TRUE(cover->activeSelf());
    // Behind a cover he is made fully transparent while the cover object is shown. Without one he
    // stays visible and only his animation stops.
    EXPECT_DOUBLE_EQ(Body().GetComponent<Sprite>()->color.a, 0);
  } else {
    EXPECT_FALSE(Body().GetComponent<SpriteAnimator>()->IsPlaying()) << "frozen in his last running frame";
  }

  // Taking off four frames after the two spare ones above ends this two frames before the hiding
  // time is over, so he must still be out of reach.
  Run(z->timeToHide - 4 * kFrame);
  EXPECT_FALSE(Collider().Hittable());
  // Out again, dashing to the border of the line he hid from.
  const bool freeze = !cover;
  // The dash out takes 0.2 s from a freeze and 0.3 s from behind a cover. With the frames counted
  // so far this stops one frame short of its end, which is why the border is checked with a margin
  // of 12% of the way: one frame of an even 12-frame dash is about 8%.
  Run((freeze ? 0.2 : 0.3) + kFrame);
  const RunningLines& from = Line(c.line);
  const Vec2 border = c.out == Direction::LEFT ? from.leftBorder : from.rightBorder;
  const double way = std::hypot(border.x - spot.position.x, border.y - spot.position.y);
  EXPECT_NEAR(Body().Position().x, border.x, way * 0.12 + 1e-6);
  EXPECT_NEAR(Body().Position().y, border.y, way * 0.12 + 1e-6);
  EXPECT_TRUE(Collider().Hittable());
  EXPECT_TRUE(z->head->object().activeSelf());
  if (cover) {
    EXPECT_FALSE(cover->activeSelf());
  }
  EXPECT_DOUBLE_EQ(Body().GetComponent<Sprite>()->color.a, 1);

  // The walk then turns him back in from that side, onto a line drawn afresh.
  Run(0.5);
  EXPECT_TRUE(z->IsRoutineRunning("ZhovrakMove"));
  EXPECT_NE(z->direction, c.out);
  // The current line is read again because it may no longer be the one he hid from. Its height
  // must match exactly, as only x gets an allowance for walking.
  const RunningLines& now = Line(Zhovrak::currentLine);
  const Vec2 side = c.out == Direction::LEFT ? now.leftBorder : now.rightBorder;
  EXPECT_NEAR(Body().Position().x, side.x, 6 * now.speed);  // half a second of steps
  EXPECT_NEAR(Body().Position().y, side.y, 1e-6);
}

// The lake rows name no cover and so expect him frozen in sight; the field rows name the object
// that hides him. The line and the side must agree with the scene's data, or FleeInto finds no
// such flight.
const HideCase kHideCases[] = {
    {"GameSceneLake", "Lake_HideFarIsland", 0, nullptr, Direction::LEFT},
    {"GameSceneLake", "Lake_HideFarBoat", 0, nullptr, Direction::RIGHT},
    {"GameSceneLake", "Lake_HideMiddleBarrel", 1, nullptr, Direction::RIGHT},
    {"GameSceneLake", "Lake_HideMiddleBoat", 1, nullptr, Direction::LEFT},
    {"GameSceneField", "HidePugalo", 0, "Field/PugaloCover", Direction::LEFT},
    {"GameSceneField", "HideTelega", 1, "Field/TelegaCover", Direction::LEFT},
    {"GameSceneField", "HideBarrel", 1, "Field/BarrelCover", Direction::RIGHT},
};

// gtest needs a distinct suffix of plain characters for each row. A hide method's name serves, as
// each appears once in the table.
INSTANTIATE_TEST_SUITE_P(Places, PlaceHidingTest, ::testing::ValuesIn(kHideCases),
                         [](const auto& info) { return std::string(info.param.hide); });

// One drinking place, given by its line and its index on that line. The costume picks the amount
// he drinks and the animations expected.
struct DrinkCase {
  const char* scene;
  int line;
  size_t place;
  int costume;
};

class PlaceDrinkingTest : public PlaceTest, public ::testing::WithParamInterface<DrinkCase> {};

TEST_P(PlaceDrinkingTest, DrinksHisCostumesAmountAndTheBottleComesBack) {
  const DrinkCase& c = GetParam();
  Start(c.scene, c.costume);
  const PlacesForBottles& place = z->bottlesPlaces.at(c.line).bottlesPlaces.at(c.place);
  // A place may have no bottle object. The checks on the bottle are then skipped, while alcohol
  // and animation are still checked.
  SceneObject* bottle = place.bottle.get();

  // Walking towards the place from a little way off.
  z->PauseRunning("punch");
  z->CancelInvoke("RunRapidly");
  Zhovrak::currentLine = c.line;
  const RunningLines& line = Line(c.line);
  // He starts four steps to the left of the place and faces right, so he walks into it within a
  // few steps.
  Body().SetPosition({place.pos.x - 4 * line.speed, line.leftBorder.y, Zhovrak::kBodyZ});
  z->direction = Direction::RIGHT;
  z->StartRunning();
  // These two fields send him to this very bottle instead of leaving the choice to the game.
  z->toBottle = true;
  z->currentBottle = static_cast<int>(c.place);
  // The static level and the bar are both put at 50, so the sum after the drink is known: a place
  // worth 10 must give 60.
  AlcoBar::alcoLevel = 50;
  main->alcoBar->SetAlco(50);

  double t = 0;
  // His collider going off marks the start of the drink. Going one frame at a time stops the loop
  // on that very frame, before the later waits are measured; the limit of 2 s ends it if he never
  // gets there.
  while (Collider().enabled() && t < 2) {
    Run(kFrame);
    t += kFrame;
  }
  ASSERT_FALSE(Collider().enabled()) << "never reached the bottle";
  EXPECT_NEAR(Body().Position().x, place.pos.x, 2.5 * line.speed);
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 50.0f + static_cast<float>(place.values.at(c.costume)));
  EXPECT_EQ(Body().GetComponent<SpriteAnimator>()->CurrentClip(), z->drink_anim.at(c.costume));
  if (bottle) {
    EXPECT_FALSE(bottle->activeSelf()) << "the bottle is in his hand";
  }
  // The drink is bracketed: at 1.9 s the bottle must still be away, and at 2.1 s it must be back
  // with him running again.
  Run(1.9);
  if (bottle) {
    EXPECT_FALSE(bottle->activeSelf());
  }
  Run(0.2);
  if (bottle) {
    EXPECT_TRUE(bottle->activeSelf()) << "put back as he runs off";
  }
  EXPECT_EQ(Body().GetComponent<SpriteAnimator>()->CurrentClip(), z->run_anim.at(c.costume));
}

const DrinkCase kDrinkCases[] = {
    {"GameSceneLake", 0, 0, 0},  {"GameSceneLake", 1, 0, 1},  {"GameSceneLake", 2, 0, 0},
    {"GameSceneField", 0, 0, 2}, {"GameSceneField", 0, 1, 1}, {"GameSceneField", 1, 0, 0},
    {"GameSceneField", 2, 0, 1},
};

// The costume is not part of the name, so two rows for the same scene, line and place would clash.
INSTANTIATE_TEST_SUITE_P(Places, PlaceDrinkingTest, ::testing::ValuesIn(kDrinkCases), [](const auto& info) {
  return std::string(info.param.scene) + "_line" + std::to_string(info.param.line) + "_place" +
         std::to_string(info.param.place);
});

// Every drinking scene of the two places is the place's own, and every line has somewhere to drink.
TEST_F(PlaceTest, EachPlaceDrinksInItsOwnWay) {
  for (const char* scene : {"GameSceneLake", "GameSceneField"}) {
    SCOPED_TRACE(scene);
    Start(scene);
    const std::string own = std::string(scene) == "GameSceneLake" ? "BottleLake" : "BottleField";
    // One set for each of the three lines, and below one amount for each of the three costumes.
    // The drinking test indexes both with at(), which throws on a short list.
    ASSERT_EQ(z->bottlesPlaces.size(), 3u);
    for (const SetOfBottles& set : z->bottlesPlaces) {
      EXPECT_FALSE(set.bottlesPlaces.empty());
      for (const PlacesForBottles& p : set.bottlesPlaces) {
        EXPECT_EQ(p.funcToStart.name, own);
        EXPECT_EQ(p.values.size(), 3u);
      }
    }
  }
}

struct StunCase {
  const char* scene;
  const char* start;  // the method a far miss calls, by the name the throw gives
  double length;
  const char* perch;  // the crow that flies off the scarecrow and comes back
};

class PlaceStunTest : public PlaceTest, public ::testing::WithParamInterface<StunCase> {};

// The stun is started directly by its method's name, without a throw. The fist is pressed during
// it to show that a blow does nothing, then its collider is checked just before and just after the
// stun's end.
TEST_P(PlaceStunTest, TheHeroinesWeaponsAreDeadForTheWholeStunWhileHeWalksOn) {
  const StunCase& c = GetParam();
  Start(c.scene);
  Punch& fist = *main->punchTypes.at(0);
  auto* tilt = main->mainCamera->object().GetComponent<CameraAcc>();
  ASSERT_TRUE(tilt->enabled());
  ASSERT_TRUE(z->CallMethod(c.start));

  // He comes near, where the fist would reach him: nothing happens to him.
  Zhovrak::currentLine = 2;
  Body().SetPosition({main->mainCamera->object().Position().x, Line(2).leftBorder.y, Zhovrak::kBodyZ});
  Body().localScale = {Line(2).scale, Line(2).scale, 1};
  const double x0 = Body().Position().x;
  // Input takes screen coordinates, so the middle of the fist's box is converted from world units.
  Vec2 p = engine.WorldToScreen(fist.object().GetComponent<BoxCollider>()->WorldBounds().Center());
  engine.input().PointerDown(p.x, p.y);
  Run(2 * kFrame);
  engine.input().PointerUp(p.x, p.y);
  Run(0.5);
  EXPECT_FLOAT_EQ(main->life, 100);
  EXPECT_EQ(Zhovrak::punchCount, 0);
  EXPECT_NE(Body().Position().x, x0) << "he walks on";
  EXPECT_FALSE(tilt->enabled());
  if (c.perch) {
    EXPECT_FALSE(Find(c.perch)->activeSelf());
  }

  // The press and the wait took half a second and two frames. This goes on to 0.05 s and one frame
  // before the end, and the 0.1 s below crosses it: a stun of 2.3 s, or 138 frames, is checked at
  // frames 134 and 140.
  Run(c.length - 0.5 - 3 * kFrame - 0.05);
  EXPECT_FALSE(fist.object().GetComponent<BoxCollider>()->enabled());
  Run(0.1);
  EXPECT_TRUE(fist.object().GetComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(tilt->enabled());
  if (c.perch) {
    EXPECT_TRUE(Find(c.perch)->activeSelf()) << "the crow is back on the scarecrow";
  }
}

const StunCase kStunCases[] = {
    {"GameSceneField", "FieldStunTomat", 2.3, nullptr},
    {"GameSceneField", "FieldStunCrow", 3.0, "Field/Pugalo/CrowPerched"},
    {"GameSceneLake", "LakeStunFish", 2.5, nullptr},
};

// The length in tenths keeps the two field rows apart, as _23 and _30.
INSTANTIATE_TEST_SUITE_P(Places, PlaceStunTest, ::testing::ValuesIn(kStunCases), [](const auto& info) {
  return std::string(info.param.scene) + "_" + std::to_string(static_cast<int>(info.param.length * 10));
});

struct WinCase {
  const char* scene;
  int costume;
  int progress;  // the place's saved progress before the win
  std::vector<std::pair<const char*, int>> written;
  std::vector<const char*> untouched;
};

// Adds the win table's rows to the shared fixture.
class PlaceWinTest : public PlaceTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(PlaceWinTest, AWinUnlocksTheNextCostumeOrPlaceAndGoesBackToTheLevels) {
  const WinCase& c = GetParam();
  const bool lake = std::string(c.scene) == "GameSceneLake";
  const char* progressKey = lake ? "OpenLevels_Lake" : "OpenLevels_Field";
  // The saved progress is written before the scene starts, so that the win finds it as a returning
  // player's would be.
  engine.store().SetInt(progressKey, c.progress);
  Start(c.scene, c.costume);
  // Takes the whole life of 100 in one go, which ends the fight as a win without playing it.
  main->SetLife(-100);
  ASSERT_TRUE(main->alertWin->object().activeSelf());
  EXPECT_FALSE(Body().activeSelf());
  Store& store = engine.store();
  // The default of -1 tells a key that was never written from one written as 0. The untouched keys
  // must not exist at all, not even with a zero.
  for (const auto& [key, value] : c.written) EXPECT_EQ(store.GetInt(key, -1), value) << key;
  for (const char* key : c.untouched) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(store.GetInt("Broom"), 1);

  Run(1.0);
  // The button's place is worked out after the second's wait, so the press lands where it stands
  // by then. Press and release each get a frame of their own to be handled.
  Vec2 p = engine.WorldToScreen(main->alertWin->close->GetComponent<BoxCollider>()->WorldBounds().Center());
  engine.input().PointerDown(p.x, p.y);
  Run(kFrame);
  engine.input().PointerUp(p.x, p.y);
  Run(kFrame);
  EXPECT_EQ(store.GetInt("LoadFromGame"), 3) << "the menu opens the costume sheet";
}

// Winning with the costume that matches the progress opens the next step: costume 1 at progress 1
// opens N10 and raises progress to 2. Costume 2 leaves progress at 2, and at the lake opens the
// field. Winning again with costume 0 at progress 2 opens nothing and must not lower the progress.
const WinCase kWinCases[] = {
    {"GameSceneLake", 0, 0, {{"LAKE_OpenM9", 1}, {"OpenLevels_Lake", 1}}, {"LAKE_OpenN10", "FieldIsOpen"}},
    {"GameSceneLake", 1, 1, {{"LAKE_OpenN10", 1}, {"OpenLevels_Lake", 2}}, {"LAKE_OpenM9", "FieldIsOpen"}},
    {"GameSceneLake", 2, 2, {{"FieldIsOpen", 1}, {"OpenLevels_Lake", 2}}, {"LAKE_OpenM9", "LAKE_OpenN10"}},
    {"GameSceneLake", 0, 2, {{"OpenLevels_Lake", 2}}, {"LAKE_OpenM9", "LAKE_OpenN10", "FieldIsOpen"}},
    {"GameSceneField", 0, 0, {{"FIELD_OpenM9", 1}, {"OpenLevels_Field", 1}}, {"FIELD_OpenN10", "OpenM9"}},
    {"GameSceneField",
     1,
     1,
     {{"FIELD_OpenN10", 1}, {"OpenLevels_Field", 2}},
     {"FIELD_OpenM9", "LAKE_OpenN10"}},
    {"GameSceneField", 2, 2, {{"OpenLevels_Field", 2}}, {"FIELD_OpenM9", "FIELD_OpenN10", "FieldIsOpen"}},
};

// Progress belongs in the name because the lake has two rows with costume 0, at progress 0 and 2.
INSTANTIATE_TEST_SUITE_P(Places, PlaceWinTest, ::testing::ValuesIn(kWinCases), [](const auto& info) {
  return std::string(info.param.scene) + "_costume" + std::to_string(info.param.costume) + "_progress" +
         std::to_string(info.param.progress);
});

// Nobody hits him: the bottles alone must bring each place to its duel within a few minutes.
TEST_F(PlaceTest, LeftAloneHeDrinksHimselfIntoTheDuel) {
  for (const char* scene : {"GameSceneLake", "GameSceneField"}) {
    for (int costume : {0, 1}) {
      SCOPED_TRACE(std::string(scene) + " costume " + std::to_string(costume));
      Start(scene, costume);
      double t = 0;
      // The duel is looked for once a second, so t may be up to a second late. The limit is 480 s,
      // and a duel seen at 60 s or sooner fails as too early.
      while (!MainGame::isBlue && t < 8 * 60) {
        Run(1);
        t += 1;
      }
      EXPECT_TRUE(MainGame::isBlue) << "alcohol " << AlcoBar::alcoLevel << " after " << t << " s";
      EXPECT_GT(t, 60) << "drinks too strong: the duel came after only " << t << " s";
    }
  }
}

// The lake's pictures reach 17 units to each side and the field's 20: the tilt pans as far as each
// place has scenery for.
TEST_F(PlaceTest, TheTiltPansTheCameraWithinThePlacesReach) {
  // The second number is how far the camera may move from the middle. Panned fully, it has 17 - 5
  // = 12 units of scenery left beside its centre at the lake and 20 - 7.5 = 12.5 in the field.
  const std::pair<const char*, double> places[] = {{"GameSceneLake", 5.0}, {"GameSceneField", 7.5}};
  for (const auto& [scene, reach] : places) {
    SCOPED_TRACE(scene);
    Start(scene);
    SceneObject& cam = main->mainCamera->object();
    // Full tilt each way, then half, which makes the camera come back across from the far side and
    // stop midway.
    for (double tilt : {1.0, -1.0, 0.5}) {
      engine.input().tilt = tilt;
      double furthest = 0;
      // Eight seconds let the camera settle. The furthest point is taken on every frame, so
      // swinging past the reach on the way fails even if the end is right.
      for (int i = 0; i < 8 * 60; ++i) {
        engine.Frame();
        furthest = std::max(furthest, std::abs(cam.Position().x));
      }
      // The resting place is proportional to the tilt: at the lake 0.5 must give 2.5, within 0.1.
      EXPECT_NEAR(cam.Position().x, tilt * reach, 0.02 * reach) << "tilt " << tilt;
      EXPECT_LE(furthest, reach + 1e-9);
    }
    // The input belongs to the engine and outlives the scene, so the next place would otherwise
    // start tilted.
    engine.input().tilt = 0;
  }
}

// The place's own help pages point at what they name: the lilies, the tomato bed, the strip's items.
TEST(PlaceHelp, ThePlacesArrowsPointAtWhatTheirPagesName) {
  // An arrow character and the way it points, as a vector of length 1 with y upwards; 0.7071 is
  // the cosine of 45 degrees.
  struct Glyph {
    const char* text;
    double dx, dy;
  };
  const Glyph glyphs[] = {{"→", 1, 0}, {"↘", 0.7071, -0.7071}, {"↙", -0.7071, -0.7071}};
  // Targets are given relative to the help dialog's own position, the same frame the arrow is
  // brought into below.
  struct Arrow {
    const char* scene;
    const char* name;
    Vec3 target;
  };
  const Arrow arrows[] = {
      {"GameSceneLake", "LakeFishArrow", {7, -0.9, 0}},      // among the lilies
      {"GameSceneLake", "LakeJarArrow", {-4.25, -4.15, 0}},  // the jar's slot
      {"GameSceneField", "FieldItemsArrow", {-4.25, -4.15, 0}},
      {"GameSceneField", "FieldStunsArrow", {6.5, 2.2, 0}},  // the tomato bed
      {"GameSceneField", "FieldSpecialArrow", {-3.45, -4.15, 0}},
  };
  RegisterGame();
  for (const Arrow& a : arrows) {
    SCOPED_TRACE(a.name);
    Engine engine;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene(a.scene, &errors));
    SceneObject* arrow = engine.scene()->Find(std::string("Main Camera/Dialogs/AlertHelp/") + a.name);
    ASSERT_NE(arrow, nullptr);
    const std::string& text = arrow->GetComponent<TextLabel>()->text;
    const Glyph* g = nullptr;
    for (const Glyph& cand : glyphs)
      if (text == cand.text) g = &cand;
    // An arrow whose text is none of the three characters has no known direction and fails here,
    // showing its text.
    ASSERT_NE(g, nullptr) << text;
    // The help stands in front of the camera at rest.
    const Vec3 at = arrow->Position() - engine.scene()->Find("Main Camera/Dialogs/AlertHelp")->Position();
    const Vec3 to = a.target - at;
    const double dist = std::hypot(to.x, to.y);
    EXPECT_LT(dist, 3.0);
    // With a direction of length 1, the dot product over the distance is the cosine of the angle
    // between arrow and target, which must be under 35 degrees (cosine 0.819). For "→", a target 2
    // right and 1 up gives 0.894 and passes; 1 right and 1 up gives 0.707 and fails.
    EXPECT_GT((to.x * g->dx + to.y * g->dy) / dist, std::cos(35 * M_PI / 180)) << text;
  }
}

// One edit to a shipped scene and the fragments its error must contain, which together give the
// place and the cause.
struct BadCase {
  const char* scene;
  const char* from;  // a piece of the shipped file
  const char* to;    // what a careless edit made of it
  std::vector<const char*> mustName;
};

// A mistyped place, or a stun object taken out of the scene that throws at it, stops the load
// with an error that says where.
TEST(PlaceDataTest, AnUnknownPlaceMethodOrAMissingStunObjectFailsTheLoadNamingIt) {
  RegisterGame();
  // Two rows misspell a method name and two take a field out. Those removals include the trailing
  // comma, so the text stays valid JSON and the load fails on the missing object, not in the
  // parser.
  const BadCase cases[] = {
      {"GameSceneLake",
       "\"Lake_HideFarBoat\"",
       "\"Lake_HideFarBot\"",
       {"scenes/GameSceneLake.json", "hideSpotsForLines", "no method \"Lake_HideFarBot\""}},
      {"GameSceneField",
       "\"funcToStart\": \"BottleField\"",
       "\"funcToStart\": \"BottleFeld\"",
       {"scenes/GameSceneField.json", "bottlesPlaces", "no method \"BottleFeld\""}},
      {"GameSceneField",
       "\"stunFieldCrowScr\": \"@CrowSplat\",",
       "",
       {"Zhovrak", "field \"stunFieldCrowScr\"", "missing: the crow's splat"}},
      {"GameSceneLake",
       "\"stunLakeFishFl\": \"@FishFly\",",
       "",
       {"Zhovrak", "field \"stunLakeFishFl\"", "missing: the fish"}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.from);
    std::ifstream in(std::string(ZH_ASSETS_DIR) + "/scenes/" + c.scene + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const size_t at = json.find(c.from);
    // If the scene no longer contains the piece, the row stops here, as replacing at npos would
    // throw.
    ASSERT_NE(at, std::string::npos);
    Engine engine;
    std::vector<std::string> errors;
    // The unchanged text must load first, which proves that the edit alone causes the failure
    // below.
    ASSERT_NE(LoadSceneFromText(engine, c.scene, json, std::string("scenes/") + c.scene + ".json", errors),
              nullptr)
        << (errors.empty() ? "" : errors.front());
    // Only the first occurrence is changed, so a scene that repeats the piece gets a single bad
    // place. That fits the check for exactly one error, which also needs the first load to have
    // added none.
    json.replace(at, std::string(c.from).size(), c.to);
    EXPECT_EQ(LoadSceneFromText(engine, c.scene, json, std::string("scenes/") + c.scene + ".json", errors),
              nullptr);
    ASSERT_EQ(errors.size(), 1u);
    for (const char* fragment : c.mustName)
      EXPECT_NE(errors[0].find(fragment), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace zh
