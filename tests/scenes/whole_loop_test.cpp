// The whole loop from a fresh start, driven through the script driver as a player would play it:
// the menu, the map, the house, the first costume, a won fight, and back to the costume sheets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/game_types.h"
#include "app/script_driver.h"
#include "dialogs/alert_get100.h"
#include "dialogs/alert_help.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_win.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "menu/levels_window.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {
namespace {

class WholeLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
  }
  void Do(const std::string& line) {
    ASSERT_EQ(driver.RunLine(line, ++lineNo), 0) << line << "\n" << err.str();
  }
  template <class T>
  T* Find() const {
    return engine.scene()->FindComponent<T>();
  }

  Engine engine;
  std::ostringstream out, err;
  ScriptDriver driver{engine, out, err};
  int lineNo = 0;
};

TEST_F(WholeLoop, FromAFreshStoreThroughAWonFightToTheNextCostume) {
  Do("load MainMenu");
  Do("run 1.2");
  Do("tap MainMenu.play");
  Do("run 0.8");
  Do("tap MainMenu.zhova_house");
  Do("run 0.8");
  Do("expect active MainMenu.m9 false");
  Do("tap MainMenu.m8");
  Do("run 1.5");
  ASSERT_EQ(engine.scene()->name(), "GameScene");
  EXPECT_EQ(Zhovrak::currentRole, 0);

  // The first fight ever opens with the help pages.
  Do("run 7.5");
  AlertHelp* help = Find<MainGame>()->alertHelp.get();
  ASSERT_TRUE(help->object().activeSelf());
  for (size_t page = 0; page < help->texts.size(); ++page) Do("tap AlertHelp.next");
  Do("run 1.2");

  // Hit him with the fist whenever he can be hit, as a player watching him would; wait otherwise.
  double fought = 0;
  while (fought < 600) {
    MainGame* game = Find<MainGame>();
    ASSERT_NE(game, nullptr);
    if (game->alertWin->object().activeSelf()) break;
    if (game->alertLose && game->alertLose->object().activeSelf()) {
      Do("run 0.5");
      Do("tap AlertLose.restart");
      Do("run 2");
      fought += 2.5;
      continue;
    }
    Punch* fist = game->punchTypes[MainGame::currentWeapon].get();
    if (Punch::canFight && fist->WouldHit() && fist->object().activeInHierarchy()) {
      Do("tap MainGame.punchTypes[" + std::to_string(MainGame::currentWeapon) + "]");
      fought += 2.0 / 60;
    } else {
      Do("run 0.1");
      fought += 0.1;
    }
  }
  ASSERT_TRUE(Find<MainGame>()->alertWin->object().activeSelf()) << "no win in " << fought << " s";
  RecordProperty("fightSeconds", static_cast<int>(fought));
  EXPECT_EQ(engine.store().GetInt("OpenLevels"), 1);
  EXPECT_GE(engine.store().GetInt("GameMoney"), 50) << "the win pays";

  // «Дальше» leads back to the costume sheets of the house.
  Do("run 0.5");
  Do("tap AlertWin.close");
  Do("run 3");
  ASSERT_EQ(engine.scene()->name(), "MainMenu");
  Do("run 1.5");
  EXPECT_EQ(MainMenu::currentWindow, 2);
  MainMenu* menu = Find<MainMenu>();
  LevelsWindow* levels = menu->levelsWindow.get();
  EXPECT_TRUE(levels->house_icon->activeInHierarchy());
  EXPECT_TRUE(levels->sheets[1]->activeInHierarchy()) << "costume 1 is open";
  EXPECT_FALSE(levels->sheets[2]->activeInHierarchy());
  EXPECT_TRUE(levels->sheets_closed[2]->activeInHierarchy());
  AlertGet100* reward = levels->alertGet100.get();
  EXPECT_TRUE(reward->object().activeSelf()) << "the reward for the new costume";
  EXPECT_TRUE(reward->m9->activeInHierarchy());
  EXPECT_FALSE(reward->n10->activeInHierarchy());
  EXPECT_FALSE(engine.store().HasKey("OpenM9"));
  EXPECT_EQ(engine.store().GetInt("LoadFromGame"), 0);
  const int before = engine.store().GetInt("GameMoney");
  Do("tap AlertGet100.getBtn");
  EXPECT_EQ(engine.store().GetInt("GameMoney"), before + 100);
}

}  // namespace
}  // namespace zh
