/*
 * Checks the fight controller from the opening to the return to the menu: life and its label,
 * weapon switching, items lying about, one-shot sounds, restarts, the pause and loss of focus.
 * Most tests build a FightFixture, pass the 7 s opening with Start and then act through taps,
 * input events or direct calls. Many times are checked in pairs, just before and just after a
 * moment, so a wrong delay shows up. Statics are set after the fixture is built, because its
 * constructor resets them.
 */
#include <gtest/gtest.h>

#include "fight/fight_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/type_registry.h"

namespace zh::test {
namespace {

// Works for a picture or a label; the object must have one of the two.
double Alpha(SceneObject* o) {
  if (auto* s = o->GetComponent<Sprite>()) return s->color.a;
  return o->GetComponent<TextLabel>()->color.a;
}

TEST(MainGameOpening, FirstFightFadesPicturesAndCoverThenOpensHelpOnce) {
  FightFixture f({""}, /*firstGameDone=*/false);
  SceneObject* caption = f.mg->preloadObjects[0].objects[1].get();
  EXPECT_TRUE(f.pixel->activeSelf());
  EXPECT_DOUBLE_EQ(Alpha(f.pixel), 1);

  // The pictures fade in over 0.5 s, so a quarter second is half way.
  f.Run(0.25);
  EXPECT_TRUE(f.picture->activeSelf());
  EXPECT_NEAR(Alpha(f.picture), 0.5, 0.05);
  EXPECT_NEAR(Alpha(caption), 0.5, 0.05);  // a label fades like a sprite
  f.Run(0.35);
  EXPECT_DOUBLE_EQ(Alpha(f.picture), 1);

  f.Run(4.65);  // 5.25 s
  EXPECT_NEAR(Alpha(f.picture), 0.5, 0.05);
  f.Run(0.35);  // 5.6 s
  EXPECT_FALSE(f.picture->activeSelf());
  EXPECT_FALSE(caption->activeSelf());
  EXPECT_DOUBLE_EQ(Alpha(f.pixel), 1);

  // The cover fades from 6 to 7 s, so it is half gone here, and neither the key nor the help may
  // come before that ends.
  f.Run(0.9);  // 6.5 s
  EXPECT_TRUE(f.pixel->activeSelf());
  EXPECT_NEAR(Alpha(f.pixel), 0.5, 0.05);
  EXPECT_FALSE(f.store().HasKey("FirstGame"));
  EXPECT_FALSE(FightFixture::Shown(f.help));

  f.Run(0.6);  // 7.1 s
  EXPECT_FALSE(f.pixel->activeSelf());
  EXPECT_TRUE(FightFixture::Shown(f.help));
  EXPECT_EQ(f.store().GetInt("FirstGame"), 1);
  EXPECT_FALSE(f.zhov->activeSelf()) << "the fight waits for the help's last page";
  EXPECT_FALSE(f.shelf->activeSelf());
}

TEST(MainGameOpening, LaterFightsStartStraightAfterTheCover) {
  FightFixture f;
  // The opening ends at 7 s: 6.9 is too early, 7.1 is past it.
  f.Run(6.9);
  EXPECT_FALSE(f.zhov->activeSelf());
  f.Run(0.2);
  EXPECT_FALSE(FightFixture::Shown(f.help));
  EXPECT_TRUE(f.zhov->activeSelf());
  EXPECT_TRUE(f.shelf->activeSelf());
  EXPECT_FALSE(f.blue->activeSelf());
  EXPECT_FLOAT_EQ(f.mg->life, 100);
  EXPECT_EQ(f.lifesTitle->text, "100");
  EXPECT_TRUE(f.mg->mainCamera->object().GetComponent<CameraAcc>()->enabled());
  EXPECT_TRUE(Zhovrak::isAlive);
}

TEST(MainGameOpening, CostumeDecorationsOnlyInTheHouse) {
  struct Case {
    int level, role;
    bool may, nov;
  } cases[] = {{0, 0, false, false}, {0, 1, true, false}, {0, 2, false, true}, {1, 1, false, false}};
  for (const Case& c : cases) {
    RegisterGame();
    Types().ResetStatics();
    // Built by hand, because the fixture has no decorations. Level and costume come after the
    // reset and before the scene is adopted, when the controller chooses what to show.
    MainMenu::currentLevel = c.level;
    Zhovrak::currentRole = c.role;
    Engine engine;
    auto s = std::make_unique<Scene>(engine, "T");
    auto* may = s->CreateObject("May");
    auto* nov = s->CreateObject("Nov");
    may->SetActive(false);
    nov->SetActive(false);
    auto* mg = s->CreateObject("Game")->AddComponent<MainGame>();
    mg->preloadObjects = {PreloadObjects{}};
    mg->may_9 = {may->Ref()};
    mg->nov_10 = {nov->Ref()};
    engine.AdoptScene(std::move(s));
    EXPECT_EQ(may->activeSelf(), c.may) << "level " << c.level << " costume " << c.role;
    EXPECT_EQ(nov->activeSelf(), c.nov) << "level " << c.level << " costume " << c.role;
  }
}

TEST(MainGameLife, ClampsRedrawsAndWinsAtZero) {
  struct Case {
    float start, dif, life;
    const char* label;
    bool win;
  } cases[] = {
      {100, -37.5f, 62.5f, "62.5", false},
      {30, -150, 0, "0", true},
      {90, 20, 100, "100", false},
      {100, -10 / 1.5f, 93.33334f, "93.33334", false},
  };
  for (const Case& c : cases) {
    FightFixture f;
    f.Start();
    // Written straight to the field, so that SetLife, which takes a change and not a value, is the
    // only step tested: 90 with +20 is held at 100.
    f.mg->life = c.start;
    f.mg->SetLife(c.dif);
    EXPECT_FLOAT_EQ(f.mg->life, c.life);
    EXPECT_EQ(f.lifesTitle->text, c.label);
    EXPECT_EQ(FightFixture::Shown(f.win), c.win) << c.start << " " << c.dif;
    EXPECT_EQ(f.zhov->activeSelf(), !c.win);
    f.Run(0.35);
    EXPECT_NEAR(f.lifebar->finish->Position().x, -2 + 4 * c.life / 100, 1e-4);
  }
}

// Costume 2 takes 10 / 1.5 a fist hit: fifteen hits are exactly 100, though their float sum leaves
// a crumb of life behind.
TEST(MainGameLife, HitsThatAddUpToTheWholeLifeWin) {
  FightFixture f;
  f.Start();
  for (int i = 0; i < 15; ++i) f.mg->SetLife(-10 / 1.5f);
  // Compared exactly: a remainder too small to matter on the gauge would still keep the fight from
  // being won.
  EXPECT_EQ(f.mg->life, 0);
  EXPECT_EQ(f.lifesTitle->text, "0");
  EXPECT_TRUE(FightFixture::Shown(f.win));
  EXPECT_FALSE(Zhovrak::isAlive);
}

TEST(MainGameLife, LabelIsAPlainDecimalOfAtMostSevenDigits) {
  const std::pair<float, const char*> cases[] = {
      {100, "100"},
      {62.5f, "62.5"},
      {0, "0"},
      {93.33334f, "93.33334"},
      {0.5f, "0.5"},
      {0.0001234568f, "0.0001234568"},
      {1e-5f, "0.00001"},
      {8.583069e-06f, "0.000008583069"},
      {99.999999f, "100"},
  };
  // No exponent may appear, not even for 1e-5. The float nearest to 99.999999 is 100 itself, so
  // that is its label.
  for (const auto& [value, label] : cases) EXPECT_EQ(MainGame::FormatLife(value), label) << value;
}

TEST(MainGameLife, WinInTheDuelRemovesTheDouble) {
  FightFixture f;
  f.Start();
  // The state of a duel set by hand; StartFighting is not needed for the win to remove the double.
  MainGame::isBlue = true;
  f.zhov->SetActive(false);
  f.blue->SetActive(true);
  f.mg->SetLife(-100);
  EXPECT_FALSE(f.blue->activeSelf());
  EXPECT_TRUE(FightFixture::Shown(f.win));
  EXPECT_FALSE(Zhovrak::isAlive);
  EXPECT_TRUE(f.mg->IsInvoking("HideBlue"));
}

TEST(MainGameWeapons, SwitchSkipsUnownedAndWrapsRound) {
  FightFixture f({"", "Iron", "Broom", "Pan"});
  f.store().SetInt("Broom", 1);
  f.store().SetInt("Pan", 1);
  f.Start();
  // Start on the last weapon, as a player who switched there.
  f.punches[0]->object().SetActive(false);
  f.punches[3]->object().SetActive(true);
  // The index has to match the object that is switched on, as the switch turns off the weapon it
  // points to.
  MainGame::currentWeapon = 3;

  Tap(*f.engine, f.changeWeapon);
  EXPECT_EQ(MainGame::currentWeapon, 0) << "wrap-around to the fist, which needs no store name";
  EXPECT_TRUE(f.punches[0]->object().activeSelf());
  EXPECT_FALSE(f.punches[3]->object().activeSelf());
  EXPECT_TRUE(Log::Contains("*** TRUE 2"));

  // From 0 the search tries 1, finds no Iron in the store and stops at 2.
  Tap(*f.engine, f.changeWeapon);
  EXPECT_EQ(MainGame::currentWeapon, 2) << "the unowned iron is skipped";
  EXPECT_FALSE(f.punches[0]->object().activeSelf());
  EXPECT_TRUE(f.punches[2]->object().activeSelf());
  EXPECT_FALSE(f.punches[1]->object().activeSelf());
  EXPECT_TRUE(Log::Contains("*** TRUE 1, name = Broom"));
}

TEST(MainGameWeapons, NothingElseOwnedKeepsTheCurrentWeapon) {
  FightFixture f({"", "Iron"});
  f.Start();
  Tap(*f.engine, f.changeWeapon);
  EXPECT_EQ(MainGame::currentWeapon, 0);
  EXPECT_TRUE(f.punches[0]->object().activeSelf());
}

TEST(MainGameWeapons, BackButtonOpensThePause) {
  FightFixture f;
  f.Start();
  Tap(*f.engine, f.back);
  EXPECT_TRUE(FightFixture::Shown(f.pause));
  EXPECT_DOUBLE_EQ(f.engine->timeScale(), AlertPause::kPausedScale);
}

struct LyingItems {
  DroppedItems* icon;
  std::vector<SceneObject*> lying;
};

// An icon in the strip (hidden until found) and its lying copies, placed away from everything else.
LyingItems AddLyingItems(FightFixture& f, int copies) {
  auto* iconObj = f.scene->CreateObject("Icon", f.strip);
  iconObj->localPosition = {-6, -4, 0};
  iconObj->AddComponent<BoxCollider>();
  iconObj->SetActive(false);
  LyingItems out{iconObj->AddComponent<DroppedItems>(), {}};
  for (int i = 0; i < copies; ++i) {
    auto* o = f.scene->CreateObject("Lying" + std::to_string(i));
    o->localPosition = {2.0 + 2 * i, 3, 0};
    o->AddComponent<BoxCollider>();
    out.lying.push_back(o);
  }
  // Level 2 gives an icon a list of copies, other levels one object, so there only the first copy
  // is linked. The level must be set before this call.
  if (MainMenu::currentLevel == 2) {
    for (auto* o : out.lying) out.icon->objectsOnScene.push_back(o->Ref());
  } else {
    out.icon->objectOnScene = out.lying[0]->Ref();
  }
  f.mg->farWeapons.push_back(RefTo(out.icon));
  return out;
}

TEST(MainGameWeapons, HouseItemIsPickedUpOnceAndComesBackAfterRestart) {
  FightFixture f;
  LyingItems items = AddLyingItems(f, 1);
  f.Start();
  Tap(*f.engine, items.lying[0]);
  EXPECT_TRUE(items.icon->found);
  EXPECT_TRUE(items.icon->object().activeSelf());
  EXPECT_FALSE(items.lying[0]->activeSelf());

  items.icon->object().SetActive(false);  // thrown, cooling down
  // Outside the field, found survives a restart, so the icon returns at once and the lying one
  // stays away.
  f.mg->RestartGame();
  EXPECT_TRUE(items.icon->object().activeSelf()) << "a found icon pops up again";
  EXPECT_FALSE(items.lying[0]->activeSelf());
}

TEST(MainGameWeapons, FieldCopiesArePickedOnlyWhileTheIconIsAway) {
  FightFixture f;
  MainMenu::currentLevel = 2;
  LyingItems items = AddLyingItems(f, 2);
  f.Start();
  Tap(*f.engine, items.lying[0]);
  ASSERT_TRUE(items.icon->object().activeSelf());
  Tap(*f.engine, items.lying[1]);
  EXPECT_TRUE(items.lying[1]->activeSelf()) << "one item is carried at a time";

  items.icon->object().SetActive(false);  // thrown: used up
  Tap(*f.engine, items.lying[1]);
  EXPECT_FALSE(items.lying[1]->activeSelf());
  EXPECT_TRUE(items.icon->object().activeSelf());

  // In the field a restart undoes the finds: found is cleared and both copies lie there again.
  f.mg->RestartGame();
  EXPECT_FALSE(items.icon->found);
  EXPECT_FALSE(items.icon->object().activeSelf());
  EXPECT_TRUE(items.lying[0]->activeSelf());
  EXPECT_TRUE(items.lying[1]->activeSelf());
}

// Counts the inactive template too, so 1 means no copy and 2 means one.
int ClonesOfSound(Scene& s) { return static_cast<int>(s.FindAll("Sound").size()); }

TEST(MainGameSound, OneShotClonePlaysAndGoesAway) {
  FightFixture f;
  auto& audio = dynamic_cast<HeadlessAudio&>(f.engine->audio());
  f.mg->PlaySFX("test/hit");
  EXPECT_EQ(ClonesOfSound(*f.scene), 2);
  ASSERT_FALSE(audio.played().empty());
  // 0.45 s is inside the half-second clip, 0.55 s is past it.
  f.Run(0.45);
  EXPECT_EQ(ClonesOfSound(*f.scene), 2);
  f.Run(0.1);  // the clip is half a second long
  EXPECT_EQ(ClonesOfSound(*f.scene), 1);
  EXPECT_FALSE(f.soundTemplate->destroyed());
}

TEST(MainGameSound, SoundsOffOrEmptyPathMakeNoClone) {
  FightFixture f;
  f.mg->PlaySFX("");
  f.store().SetInt("GameSounds", 0);
  f.mg->PlaySFX("test/hit");
  EXPECT_EQ(ClonesOfSound(*f.scene), 1);
}

TEST(MainGameSound, MissingSoundStillRemovesItsClone) {
  FightFixture f;
  f.mg->PlaySFX("test/no_such_sound");
  // No clip means no length to wait for, so one frame is enough for the copy to go.
  f.engine->Frame();
  EXPECT_EQ(ClonesOfSound(*f.scene), 1);
}

TEST(MainGameFlow, RestartEndsTheOldFightThenStartsANewOne) {
  FightFixture f;
  f.Start();
  f.BeginDuel();
  // Covers both slides: the strip is done by 0.5 s, the gauge waits that long and then moves.
  f.Run(1.1);
  EXPECT_NEAR(f.strip->localPosition.y, -2.5, 1e-6);
  EXPECT_NEAR(f.lifebarTamsa->object().localPosition.y, -4.3, 1e-6);

  // The walking enemy is put back by hand, so that his going off one frame after RestartGame can
  // be seen.
  f.blue->SetActive(false);
  f.zhov->SetActive(true);
  f.mg->RestartGame();
  EXPECT_FALSE(MainGame::isBlue);
  f.engine->Frame();
  EXPECT_FALSE(f.zhov->activeSelf()) << "EndGame runs first";
  f.Run(0.4);
  EXPECT_NEAR(f.strip->localPosition.y, -2.5, 1e-9) << "the strip waits 0.5 s";
  // About 0.57 s in: the gauge is already down, while the strip has only begun.
  f.Run(0.15);
  EXPECT_NEAR(f.lifebarTamsa->object().localPosition.y, -6, 1e-6);
  f.Run(0.5);
  EXPECT_NEAR(f.strip->localPosition.y, 0, 1e-6);
  EXPECT_FALSE(f.zhov->activeSelf());
  f.Run(0.5);  // 1.5 s after the restart
  EXPECT_TRUE(f.zhov->activeSelf());
  EXPECT_FLOAT_EQ(f.mg->life, 100);
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 0);
}

// The duel's double punches every 1.5 s and declares the loss at the swing after her life ran out;
// a restart must not let either reach the new fight.
TEST(MainGameFlow, RestartFromTheDuelSwitchesTheDoubleOffAtOnce) {
  FightFixture f;
  f.Start();
  f.BeginDuel();
  f.duel->lifeTamsa = 5;  // the next blow takes the rest
  // The first blow is due 0.2 s into the duel, so at 0.05 s it is still pending when the restart
  // comes.
  f.Run(0.05);
  f.mg->RestartGame();
  EXPECT_FALSE(f.blue->activeSelf());
  EXPECT_FALSE(f.duel->IsInvoking("Punch"));
  // Past both the old double's next swing at 1.5 s and the new fight's start 1.5 s after the
  // restart. Life still at 5 shows that the blow never landed.
  f.Run(1.6);
  EXPECT_FALSE(FightFixture::Shown(f.lose));
  EXPECT_FLOAT_EQ(f.duel->lifeTamsa, 5);
  EXPECT_TRUE(f.zhov->activeSelf());
  EXPECT_FALSE(f.blue->activeSelf());
  EXPECT_FLOAT_EQ(f.mg->life, 100);
}

// Back only records the press; the frame that follows handles it.
void PressBack(FightFixture& f) {
  f.engine->input().Back();
  f.engine->Frame();
}

TEST(MainGameFlow, BackPausesARunningFightAndResumesAnOpenPause) {
  FightFixture f;
  f.Start();
  PressBack(f);
  EXPECT_TRUE(FightFixture::Shown(f.pause));
  EXPECT_DOUBLE_EQ(f.engine->timeScale(), AlertPause::kPausedScale);

  f.Run(0.5);
  PressBack(f);  // as the play button: slides away, the fight goes on a real second later
  // The frames count real time, which goes on at the paused scale: at 0.9 s the closing second is
  // not over, 0.2 s later it is.
  f.Run(0.9);
  EXPECT_DOUBLE_EQ(f.engine->timeScale(), AlertPause::kPausedScale);
  PressBack(f);  // a closing pause is not opened again
  f.Run(0.2);
  EXPECT_DOUBLE_EQ(f.engine->timeScale(), 1);
  EXPECT_FALSE(FightFixture::Shown(f.pause));

  // Answered only by their own buttons.
  for (AlertBase* dialog : std::initializer_list<AlertBase*>{f.help, f.win, f.lose}) {
    SCOPED_TRACE(dialog->object().name);
    // The dialog before may have left the time scale changed, so each one starts from 1.
    f.engine->SetTimeScale(1);
    dialog->Open();
    f.Run(0.5);
    PressBack(f);
    // Longer than the real second a pause takes to close, so a wrong reaction would have finished
    // by now.
    f.Run(1.2);
    EXPECT_TRUE(FightFixture::Shown(dialog));
    EXPECT_FALSE(FightFixture::Shown(f.pause));
    dialog->OffAll();
  }
}

TEST(MainGameFlow, BackDoesNothingBeforeTheFightOrInTheHelpFromThePause) {
  FightFixture f;
  f.Run(2);  // still covered
  PressBack(f);
  EXPECT_FALSE(FightFixture::Shown(f.pause));
  f.Run(5.1);
  Tap(*f.engine, f.back);
  f.pause->Close();
  // Set before the help opens, as when it is reached from the pause; time then stays at the paused
  // scale to the end.
  AlertBase::fromPause = true;
  f.help->Open();
  f.Run(1.2);
  PressBack(f);
  f.Run(1.2);
  EXPECT_TRUE(FightFixture::Shown(f.help));
  EXPECT_FALSE(FightFixture::Shown(f.pause));
  EXPECT_DOUBLE_EQ(f.engine->timeScale(), AlertPause::kPausedScale);
}

TEST(MainGameFlow, AlcoholLabelFollowsTheLevelInWholeUnits) {
  FightFixture f;
  f.Start();
  TextLabel* label = f.mg->labelAlcohol.get();
  EXPECT_EQ(label->text, "0");
  // The level is cut, not rounded: 499.6 shows 499.
  for (const auto& [level, text] : std::initializer_list<std::pair<float, const char*>>{
           {140, "140"}, {500, "500"}, {499.6f, "499"}, {60, "60"}}) {
    f.alcoBar->SetAlco(level);
    f.engine->Frame();
    EXPECT_EQ(label->text, text) << level;
  }
  f.mg->RestartGame();
  f.Run(1.6);
  EXPECT_EQ(label->text, "0");
}

TEST(MainGameFlow, LoadMenuFadesOutThenWritesTheKeyAndLoadsTheMenu) {
  FightFixture f;
  f.Start();
  f.mg->LoadMenu();
  EXPECT_TRUE(f.pixel->activeSelf());
  f.Run(0.5);
  EXPECT_NEAR(Alpha(f.pixel), 0.5, 0.05);
  // 1.4 s in the menu is not loaded yet, at 1.55 s it is: the key is written and the scene
  // replaced between the two.
  f.Run(0.9);
  EXPECT_FALSE(f.store().HasKey("LoadFromScene"));
  EXPECT_EQ(f.engine->scene()->name(), "Fight");
  f.Run(0.15);
  EXPECT_EQ(f.store().GetInt("LoadFromScene"), 1);
  EXPECT_EQ(f.engine->scene()->name(), "MainMenu");
}

TEST(MainGameFlow, LosingFocusPausesOnlyARunningFight) {
  {
    FightFixture f;
    f.Run(1);  // still covered
    f.engine->input().Push({InputEvent::Kind::FOCUS_LOST, {}, {}});
    f.engine->Frame();
    EXPECT_FALSE(FightFixture::Shown(f.pause));
  }
  {
    FightFixture f({""}, /*firstGameDone=*/false);
    // The opening ended in the help, so no fight is running and a loss of focus must not put a
    // pause over it.
    f.Start();  // the help is up
    f.engine->input().Push({InputEvent::Kind::FOCUS_LOST, {}, {}});
    f.engine->Frame();
    EXPECT_FALSE(FightFixture::Shown(f.pause));
  }
  {
    FightFixture f;
    f.Start();
    f.engine->input().Push({InputEvent::Kind::FOCUS_LOST, {}, {}});
    f.engine->Frame();
    EXPECT_TRUE(FightFixture::Shown(f.pause));
    EXPECT_DOUBLE_EQ(f.engine->timeScale(), AlertPause::kPausedScale);
  }
}

}  // namespace
}  // namespace zh::test
