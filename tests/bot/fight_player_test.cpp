// The bot in the shipped house fight: it sees what the game holds, wins from a fresh store, and in a
// duel wins or loses by what the heroine's level allows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bot/bot.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_win.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {
namespace {

class BotInTheHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
  }

  void Start(uint64_t seed, int costume) {
    EngineConfig config;
    config.seed = seed;
    engine = std::make_unique<Engine>(config);
    bot = std::make_unique<Bot>(seed);
    PrepareDirectFight(*engine, costume, "GameScene");
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->LoadScene("GameScene", &errors)) << (errors.empty() ? "" : errors.front());
    main = engine->scene()->FindComponent<MainGame>();
  }

  // One frame of the bot's play.
  void Frame() {
    bot->Step(*engine);
    engine->Frame();
  }

  bool Won() const { return main->alertWin && main->alertWin->object().activeSelf(); }
  bool Lost() const { return main->alertLose && main->alertLose->object().activeSelf(); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Bot> bot;
  MainGame* main = nullptr;
};

TEST_F(BotInTheHouse, ItSeesWhatTheGameHolds) {
  Start(4, 0);
  int looked = 0, wrongLine = 0, wrongWeapon = 0, wrongHittable = 0;
  for (int f = 0; f < 60 * 150 && !Won(); ++f) {
    // What the bot sees is compared with the game as it stands, before the next frame moves it.
    bot->Step(*engine);
    const FightSight& seen = bot->view().fight;
    Zhovrak* z = main->zhovrak.get();
    // The eyes look every other frame; in between the view is the last look's.
    const bool lookedNow = bot->view().now == engine->clock().realTime;
    if (!lookedNow || !seen.out || !z->object().activeInHierarchy()) {
      engine->Frame();
      continue;
    }
    looked++;
    // His line is read from where he stands; the game keeps it in a static the bot never reads.
    if (seen.line != Zhovrak::currentLine) wrongLine++;
    auto* mesh = z->object().GetComponent<MeshCollider>();
    if (seen.hittable != mesh->enabled()) wrongHittable++;
    std::string shown =
        EnumNames<PunchType>::names[static_cast<int>(main->punchTypes[MainGame::currentWeapon]->punchType)];
    if (seen.weapon.type != shown) wrongWeapon++;
    engine->Frame();
  }
  ASSERT_GT(looked, 30 * 30);
  EXPECT_EQ(wrongLine, 0);
  EXPECT_EQ(wrongHittable, 0);
  EXPECT_EQ(wrongWeapon, 0);
}

TEST_F(BotInTheHouse, ItWinsAFightFromAFreshStore) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    Start(seed, 0);
    double t = 0;
    while (!Won() && !Lost() && t < 8 * 60) {
      Frame();
      t += 1.0 / 60;
    }
    EXPECT_TRUE(Won()) << "seed " << seed << ": life " << main->life << " after " << t << " s";
    // It went through the help of the first fight by its button, and played by its weapons.
    int uses = 0;
    for (auto& [what, times] : bot->notes().used) uses += times;
    EXPECT_GT(bot->notes().used["FIST"], 0) << "seed " << seed;
    EXPECT_GE(uses, 10) << "seed " << seed;
    RecordProperty("seconds" + std::to_string(seed), static_cast<int>(t));
  }
}

TEST_F(BotInTheHouse, TheDuelIsWonOrLostByWhatTheHeroineCanDo) {
  // At level 0 she wins the duel with the first costume and loses it with the third, whose double
  // hits twice as hard and takes more blows.
  struct Case {
    int costume;
    bool wins;
  } cases[] = {{0, true}, {2, false}};
  for (const Case& c : cases) {
    Start(7, c.costume);
    engine->store().SetInt("FirstGame", 1);
    for (int f = 0; f < 60 * 9; ++f) Frame();
    ASSERT_TRUE(main->zhovrak->object().activeInHierarchy());
    AlcoBar::alcoLevel = 500;
    main->zhovrak->RunRapidly();
    double t = 0;
    while (!Won() && !Lost() && t < 90) {
      Frame();
      t += 1.0 / 60;
    }
    EXPECT_EQ(Won(), c.wins) << "costume " << c.costume << " after " << t << " s";
    EXPECT_EQ(Lost(), !c.wins) << "costume " << c.costume;
    EXPECT_GT(bot->notes().used["FIST"], 5) << "it boxed with its fist";
  }
}

}  // namespace
}  // namespace zh
