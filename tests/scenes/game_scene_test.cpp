// The shipped house fight, loaded headless and played through its opening and first touches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "dialogs/alert_base.h"
#include "dialogs/alert_help.h"
#include "dialogs/alert_pause.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/blue_zhovrak.h"
#include "fight/fight_fixture.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"

namespace zh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
  }

  void Load() {
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene("GameScene", &errors)) << (errors.empty() ? "" : errors.front());
    main = engine.scene()->FindComponent<MainGame>();
    ASSERT_NE(main, nullptr);
  }

  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Frame();
  }

  // A finger down and up on the middle of the object's collider.
  void Tap(SceneObject& obj) {
    Vec3 at = obj.Position();
    if (auto* c = obj.GetComponent<BoxCollider>()) at = c->WorldBounds().Center();
    Vec2 p = engine.WorldToScreen(at);
    engine.input().PointerDown(p.x, p.y);
    engine.Frame();
    engine.input().PointerUp(p.x, p.y);
    engine.Frame();
  }

  // From load through the first-fight help to a running fight.
  void StartFirstFight() {
    Load();
    Run(7.3);
    ASSERT_TRUE(main->alertHelp->object().activeSelf());
    for (size_t i = 0; i < main->alertHelp->texts.size(); ++i) Tap(*main->alertHelp->next);
    Run(0.1);
    ASSERT_TRUE(main->zhovrak->object().activeSelf());
    // The help's dim keeps the touches until it is switched off, a second after the last page.
    Run(1.0);
  }

  SceneObject& Weapon(size_t i) { return main->punchTypes.at(i)->object(); }

  Engine engine;
  MainGame* main = nullptr;
};

TEST_F(GameSceneTest, FirstFightOpensTheHelpThenStartsOnLineZero) {
  Load();
  Run(6.9);
  EXPECT_FALSE(main->alertHelp->object().activeSelf());
  EXPECT_TRUE(main->pixel->activeSelf()) << "the cover is still fading";
  Run(0.4);
  ASSERT_TRUE(main->alertHelp->object().activeSelf());
  EXPECT_FALSE(main->zhovrak->object().activeSelf()) << "the fight waits for the help";
  EXPECT_EQ(engine.store().GetInt("FirstGame"), 1);

  const size_t pages = main->alertHelp->texts.size();
  ASSERT_GE(pages, 2u);
  for (size_t i = 0; i + 1 < pages; ++i) Tap(*main->alertHelp->next);
  EXPECT_FALSE(main->zhovrak->object().activeSelf()) << "one page is still unread";
  Tap(*main->alertHelp->next);
  Run(0.1);

  SceneObject& z = main->zhovrak->object();
  ASSERT_TRUE(z.activeSelf());
  EXPECT_EQ(Zhovrak::currentLine, 0);
  const RunningLines& line0 = main->zhovrak->runningLines.at(0);
  EXPECT_NEAR(z.Position().x, line0.leftBorder.x, 3 * line0.speed);
  EXPECT_NEAR(z.Position().y, line0.leftBorder.y, 1e-6);
  EXPECT_FLOAT_EQ(main->life, 100);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
  EXPECT_FALSE(main->pixel->activeSelf());
}

TEST_F(GameSceneTest, LaterLoadsSkipTheHelp) {
  engine.store().SetInt("FirstGame", 1);
  Load();
  Run(7.3);
  EXPECT_FALSE(main->alertHelp->object().activeSelf());
  EXPECT_TRUE(main->zhovrak->object().activeSelf());
}

TEST_F(GameSceneTest, WeaponSwitchCyclesOnlyThroughOwnedWeapons) {
  StartFirstFight();
  ASSERT_GE(main->punchTypes.size(), 2u);
  Tap(*main->changeWeapon);
  EXPECT_EQ(MainGame::currentWeapon, 0) << "only the fist is owned";
  EXPECT_TRUE(Weapon(0).activeSelf());
  for (size_t i = 1; i < main->punchTypes.size(); ++i) EXPECT_FALSE(Weapon(i).activeSelf()) << i;

  // The broom comes with the first win; the button then reaches it and wraps back to the fist.
  engine.store().SetInt("Broom", 1);
  size_t broom = 0;
  for (size_t i = 0; i < main->punchTypes.size(); ++i)
    if (main->punchTypes[i]->nameInPP == "Broom") broom = i;
  ASSERT_NE(broom, 0u) << "the scene has a weapon with the store name Broom";
  Tap(*main->changeWeapon);
  EXPECT_EQ(MainGame::currentWeapon, static_cast<int>(broom));
  EXPECT_TRUE(Weapon(broom).activeSelf());
  EXPECT_FALSE(Weapon(0).activeSelf());
  Tap(*main->changeWeapon);
  EXPECT_EQ(MainGame::currentWeapon, 0);
}

TEST_F(GameSceneTest, FistHitsOnlyOnTheNearLine) {
  StartFirstFight();
  SceneObject& z = main->zhovrak->object();
  const double camX = main->mainCamera->object().Position().x;

  // Far line, right in front of the camera: the fist cannot reach.
  z.SetPosition({camX + 0.5, main->zhovrak->runningLines[0].leftBorder.y, Zhovrak::kBodyZ});
  Tap(Weapon(0));
  EXPECT_FLOAT_EQ(main->life, 100);
  Run(1);  // the swing ends

  const RunningLines& near = main->zhovrak->runningLines.at(2);
  Zhovrak::currentLine = 2;
  z.SetPosition({camX + 0.5, near.leftBorder.y, Zhovrak::kBodyZ});
  z.localScale = {near.scale, near.scale, 1};
  Tap(Weapon(0));
  EXPECT_LT(main->life, 100);
  EXPECT_EQ(Zhovrak::punchCount, 1);
}

TEST_F(GameSceneTest, PauseButtonFreezesTheFight) {
  StartFirstFight();
  Tap(*main->back);
  ASSERT_TRUE(main->alertPause->object().activeSelf());
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1e-9);

  // While the dialog is up, its dim takes the touches: the fist behind it does not punch.
  const RunningLines& near = main->zhovrak->runningLines.at(2);
  Zhovrak::currentLine = 2;
  main->zhovrak->object().SetPosition({0, near.leftBorder.y, Zhovrak::kBodyZ});
  Run(0.5);
  Tap(Weapon(0));
  EXPECT_FLOAT_EQ(main->life, 100);

  Tap(*main->alertPause->play);
  Run(1.2);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
  EXPECT_FALSE(main->alertPause->object().activeSelf());
}

TEST_F(GameSceneTest, PauseSlidesInOverRealTimeAndEarlyTapsFindOnlyTheDim) {
  engine.store().SetInt("FirstGame", 1);
  Load();
  Run(7.3);
  AlertPause& pause = *main->alertPause;
  SceneObject& dialog = pause.object();
  SceneObject& play = *pause.play;
  // Where the play button comes to rest once the dialog is in.
  const Vec3 rest = play.Position() + Vec3{0, pause.showY - dialog.Position().y, 0};
  auto* box = play.GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  const Vec3 restCenter = box->WorldBounds().Center() + (rest - play.Position());

  Tap(*main->back);  // opens on the release frame
  ASSERT_TRUE(dialog.activeSelf());
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1e-9);
  EXPECT_GT(dialog.Position().y, pause.showY + 1) << "the slide must not end in the frame of the tap";

  // Two frames on, a tap where the button will be lands on the dim: nothing resumes.
  Vec2 p = engine.WorldToScreen(restCenter);
  engine.input().PointerDown(p.x, p.y);
  engine.Frame();
  engine.input().PointerUp(p.x, p.y);
  engine.Frame();
  EXPECT_GT(dialog.Position().y, pause.showY + 0.5);
  // The dim fades in linearly over the same 0.35 s of real time.
  auto dim = [&] { return pause.pixel->GetComponent<Sprite>()->color.a; };
  EXPECT_NEAR(dim(), AlertBase::kOverlayAlpha * 3 / 21, 0.02);
  Run(0.1);
  EXPECT_NEAR(dim(), AlertBase::kOverlayAlpha * 9 / 21, 0.02);
  Run(1.5);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1e-9) << "the early tap pressed play";
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_NEAR(dialog.Position().y, pause.showY, 1e-6);

  EXPECT_NEAR(dim(), AlertBase::kOverlayAlpha, 1e-6);
  Tap(*main->alertPause->play);
  Run(1.2);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
}

TEST_F(GameSceneTest, TouchTargetsAreFingerSizedAndInFrontOfZhovrak) {
  Load();
  // 48 dp on a 360 dp tall phone, at ten world units to the screen's height.
  constexpr double kMinTouch = 1.4;
  std::vector<SceneObject*> targets{main->back.get(), main->changeWeapon.get()};
  for (auto& w : main->punchTypes) targets.push_back(&w->object());
  for (auto* b :
       {&main->alertPause->play, &main->alertPause->restart, &main->alertPause->help, &main->alertHelp->next})
    targets.push_back(b->get());
  const double zhovrakNear = main->zhovrak->object().Position().z;
  for (SceneObject* t : targets) {
    ASSERT_NE(t, nullptr);
    auto* box = t->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << t->Path();
    Bounds b = box->WorldBounds();
    EXPECT_GE(b.max.x - b.min.x, kMinTouch) << t->Path();
    EXPECT_GE(b.max.y - b.min.y, kMinTouch) << t->Path();
    EXPECT_LT(b.max.z, zhovrakNear) << t->Path() << " must win the pick over Zhovrak";
  }
}

// Switching him off for the restart drops the calls that would put the scenery back.
TEST_F(GameSceneTest, ARestartPutsEveryBottleDoorAndCoverBack) {
  engine.store().SetInt("FirstGame", 1);
  Load();
  Run(7.2);
  Zhovrak* zh = main->zhovrak.get();
  ASSERT_TRUE(zh->object().activeSelf());
  struct Seen {
    SceneObject* object;
    bool active;
  };
  std::vector<Seen> scenery;
  auto keep = [&](SceneObject* o) {
    if (o) scenery.push_back({o, o->activeSelf()});
  };
  for (const SetOfBottles& set : zh->bottlesPlaces)
    for (const PlacesForBottles& place : set.bottlesPlaces) keep(place.bottle.get());
  for (ObjectRef* o :
       {&zh->smallcupboard, &zh->smallcupboard_open, &zh->chest, &zh->chest_open, &zh->behindFurnace})
    keep(o->get());
  ASSERT_GE(scenery.size(), 8u);
  ASSERT_TRUE(zh->cupboard);
  const std::string cupboard = zh->cupboard->sprite;

  // Every drinking scene at once, out of the cupboard (left open) and behind the furnace.
  for (size_t line = 0; line < zh->bottlesPlaces.size(); ++line)
    for (size_t i = 0; i < zh->bottlesPlaces[line].bottlesPlaces.size(); ++i) {
      Zhovrak::currentLine = static_cast<int>(line);
      zh->currentBottle = static_cast<int>(i);
      ASSERT_TRUE(zh->CallMethod(zh->bottlesPlaces[line].bottlesPlaces[i].funcToStart.name));
    }
  zh->CallMethod("HideCupboard");
  zh->CallMethod("AppearCupboard");
  zh->CallMethod("HideFurnace");
  Run(0.5);
  int changed = 0;
  for (const Seen& s : scenery) changed += s.object->activeSelf() != s.active;
  ASSERT_GE(changed, 5);
  ASSERT_NE(zh->cupboard->sprite, cupboard);

  Tap(*main->back);
  Run(0.5);
  Tap(*main->alertPause->restart);
  Run(2.8);
  ASSERT_TRUE(zh->object().activeSelf()) << "the new fight has begun";
  for (const Seen& s : scenery) EXPECT_EQ(s.object->activeSelf(), s.active) << s.object->Path();
  EXPECT_EQ(zh->cupboard->sprite, cupboard);
}

// Each help page's arrow points at what its page names, on every screen class.
TEST(GameSceneHelp, ArrowsPointAtWhatTheirPagesName) {
  struct Glyph {
    const char* text;
    double dx, dy;
  };
  const Glyph glyphs[] = {{"↓", 0, -1},           {"↑", 0, 1},
                          {"←", -1, 0},           {"→", 1, 0},
                          {"↘", 0.7071, -0.7071}, {"↙", -0.7071, -0.7071},
                          {"↗", 0.7071, 0.7071},  {"↖", -0.7071, 0.7071}};
  const std::pair<int, int> sizes[] = {{1024, 768}, {1344, 1000}, {1440, 960},  {1280, 800}, {1280, 768},
                                       {1024, 600}, {1920, 1080}, {2160, 1080}, {2400, 1080}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    RegisterGame();
    Types().ResetStatics();
    EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    Engine engine(config);
    PrepareDirectFight(engine, 0, "GameScene");
    ASSERT_TRUE(engine.LoadScene("GameScene"));
    auto* main = engine.scene()->FindComponent<MainGame>();
    for (int i = 0; i < 470; ++i) engine.Frame();
    AlertHelp* help = main->alertHelp.get();
    ASSERT_TRUE(help->object().activeSelf());
    const double lineY = main->zhovrak->runningLines.back().leftBorder.y;
    // Page by page: the weapon, the nearest line in the middle, the alcohol bar, the life gauge, the
    // weapon switch, the pause button.
    const Vec3 targets[] = {main->punchTypes[0]->object().GetComponent<BoxCollider>()->WorldBounds().Center(),
                            {main->mainCamera->object().Position().x, lineY, 0},
                            main->alcoBar->object().Position(),
                            {main->lifebar->startX, main->lifebar->object().Position().y, 0},  // its start
                            main->changeWeapon->Position(),
                            main->back->Position()};
    ASSERT_EQ(help->arrows.size(), std::size(targets));
    for (size_t page = 0; page < help->arrows.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      SceneObject* arrow = help->arrows[page].get();
      ASSERT_TRUE(arrow->activeInHierarchy());
      const std::string& text = arrow->GetComponent<TextLabel>()->text;
      const Glyph* g = nullptr;
      for (const Glyph& cand : glyphs)
        if (text == cand.text) g = &cand;
      ASSERT_NE(g, nullptr) << text;
      const Vec3 a = arrow->Position(), to = targets[page] - a;
      const double dist = std::hypot(to.x, to.y);
      EXPECT_LT(dist, 3.0) << "the arrow is far from what it names";
      EXPECT_GT((to.x * g->dx + to.y * g->dy) / dist, std::cos(35 * M_PI / 180))
          << text << " at " << a.x << "," << a.y << " does not point at " << targets[page].x << ","
          << targets[page].y;
      Vec2 p = engine.WorldToScreen(help->next->Position());
      engine.input().PointerDown(p.x, p.y);
      engine.Frame();
      engine.input().PointerUp(p.x, p.y);
      engine.Frame();
    }
  }
}

// The duel switches the tilt off where it left the camera; the double must still stand before it.
TEST_F(GameSceneTest, ADuelBegunWithTheViewPannedFacesTheDouble) {
  engine.store().SetInt("FirstGame", 1);
  Load();
  Run(7.2);
  engine.input().tilt = 1;
  Run(3);
  SceneObject& cam = main->mainCamera->object();
  ASSERT_GT(cam.Position().x, 6);
  main->zhovrak->GoToFight();
  Run(2.5);
  ASSERT_TRUE(main->blueZhov->activeInHierarchy());
  EXPECT_GT(cam.Position().x, 6) << "the camera stays about where the tilt left it";
  EXPECT_NEAR(main->blueZhov->Position().x, cam.Position().x, 0.5);
}

TEST_F(GameSceneTest, LeftAloneZhovrakDrinksHimselfIntoTheDuel) {
  engine.store().SetInt("FirstGame", 1);
  Load();
  // Nobody hits him: only the bottles decide, and a fight should reach its duel in a few minutes.
  double t = 0;
  while (!MainGame::isBlue && t < 8 * 60) {
    Run(1);
    t += 1;
  }
  RecordProperty("secondsToDuel", static_cast<int>(t));
  EXPECT_TRUE(MainGame::isBlue) << "alcohol " << AlcoBar::alcoLevel << " after " << t << " s";
  EXPECT_GT(t, 60) << "drinks too strong: the duel came after only " << t << " s";
  Run(3);
  EXPECT_TRUE(main->blueZhov->activeSelf());
  EXPECT_FALSE(main->zhovrak->object().activeSelf());
}

}  // namespace
}  // namespace zh
