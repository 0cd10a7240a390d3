/*
 * Checks how saved numbers in the store turn into the state a fight starts from. MenuStartSeeding
 * fills the store on a first start, SetValues turns the skill levels into static fields of Punch
 * and MainMenu, and SavedState::CostumesBeaten reads counters within their range. Most tests call
 * these directly on a bare Store, while the last one goes through an Engine and
 * PrepareDirectFight, which has to leave the same results without the menu. Results land in
 * statics shared by the whole process, so they are reset before a test relies on them.
 */
#include "menu/main_menu.h"

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "enemy/zhovrak.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {
namespace {

struct MenuStore : ::testing::Test {
  void SetUp() override {
    Types().ResetStatics();
    store = Store::Open("");
  }
  std::unique_ptr<Store> store;
};

TEST_F(MenuStore, FreshStoreIsSeededInFullAndFlushed) {
  // The fallback -7 differs from the seeded values checked below, so reading it back shows that
  // the key is absent.
  for (const auto& [key, value] : SavedState::SeedList()) EXPECT_EQ(store->GetInt(key, -7), -7) << key;
  MenuStartSeeding(*store);
  // The test never saves, so the seeding has to flush its own writes.
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(store->GetInt("First"), 1);
  EXPECT_EQ(store->GetInt("Onion"), 1);
  EXPECT_EQ(store->GetInt("OnionSpeed"), 1);
  EXPECT_EQ(store->GetInt("OnionDamage"), 2);
  EXPECT_EQ(store->GetInt("GameMusic"), 1);
  EXPECT_EQ(store->GetInt("GameSounds"), 1);
  // HasKey and the -1 fallback tell a stored 0 from a missing key.
  for (const char* key : {"LakeIsOpen", "FieldIsOpen", "OpenLevels_Lake", "OpenLevels_Field", "OnionUpgrade",
                          "LoadFromGame", "CoinsCount", "Speed", "Strength", "Guard", "Endurance",
                          "SuperPunch", "GameMoney", "OpenLevels", "TotalMoney", "JustCounter"}) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt(key, -1), 0) << key;
  }
  // Six non-zero and sixteen zero keys are checked above, 22 in all, so at least one is written
  // outside this list of 21.
  EXPECT_EQ(SavedState::SeedList().size(), 21u);
}

TEST_F(MenuStore, SeededStoreIsNeverReseededButOnionIsAlwaysOwned) {
  store->SetInt("First", 1);
  store->SetInt("GameMoney", 70);
  MenuStartSeeding(*store);
  EXPECT_EQ(store->GetInt("GameMoney"), 70);
  // The missing GameMusic shows that First = 1 skips the whole list instead of filling its gaps.
  // Onion is still written.
  EXPECT_FALSE(store->HasKey("GameMusic"));
  EXPECT_EQ(store->GetInt("Onion"), 1);
}

TEST_F(MenuStore, DeletingFirstReseedsTheListAndKeepsEverythingElse) {
  MenuStartSeeding(*store);
  store->SetInt("GameMoney", 900);
  store->SetInt("Speed", 4);
  store->SetInt("OnionUpgrade", 3);
  store->SetInt("Broom", 1);
  store->SetInt("BroomUpgrade", 2);
  store->SetInt("IsSubscribed", 1);
  // Without First the seeds overwrite listed keys even when they hold values: 900 coins and Speed
  // 4 both return to 0. Keys outside the list, such as Broom, survive.
  store->DeleteKey("First");
  MenuStartSeeding(*store);
  EXPECT_EQ(store->GetInt("GameMoney"), 0);
  EXPECT_EQ(store->GetInt("Speed"), 0);
  EXPECT_EQ(store->GetInt("OnionUpgrade"), 0);
  EXPECT_EQ(store->GetInt("Broom"), 1);
  EXPECT_EQ(store->GetInt("BroomUpgrade"), 2);
  EXPECT_EQ(store->GetInt("IsSubscribed"), 1);
}

TEST(SavedStateKeys, ItemKeysFollowTheStoreName) {
  ItemKeys k = SavedState::Item("Jar");
  EXPECT_EQ(k.owned, "Jar");
  EXPECT_EQ(k.upgrade, "JarUpgrade");
  EXPECT_EQ(k.damage, "JarDamage");
  EXPECT_EQ(k.speed, "JarSpeed");
}

TEST_F(MenuStore, SkillLevelsBecomeMeleeTuning) {
  // Speed picks the punch time, Strength the factor, and Endurance both the punch count and the
  // rest. Speed 3 gives 0.5 and Speed 5 gives 0.3, so a stored 9 also ends at 0.3.
  struct Case {
    int speed, strength, endurance;
    float time, factor;
    int punches;
    float rest;
  } cases[] = {
      {0, 0, 0, 0.8f, 1.0f, 3, 3.0f},
      {3, 3, 3, 0.5f, 1.3f, 4, 1.5f},
      {5, 2, 5, 0.3f, 1.2f, 6, 1.5f},
      {9, 7, -1, 0.3f, 1.5f, 3, 3.0f},  // a damaged save: nearest entry, nothing written back
  };
  for (const Case& c : cases) {
    store->SetInt("Speed", c.speed);
    store->SetInt("Strength", c.strength);
    store->SetInt("Endurance", c.endurance);
    store->SetInt("CoinsCount", 12);
    SetValues(*store);
    EXPECT_FLOAT_EQ(Punch::timeForPunch, c.time) << c.speed;
    EXPECT_FLOAT_EQ(Punch::strengthInd, c.factor) << c.strength;
    EXPECT_EQ(Punch::numberOfPunches, c.punches) << c.endurance;
    EXPECT_FLOAT_EQ(Punch::delayForRest, c.rest) << c.endurance;
    EXPECT_EQ(MainMenu::coinsCount, 12);
    EXPECT_EQ(store->GetInt("Speed"), c.speed);
    EXPECT_EQ(store->GetInt("Endurance"), c.endurance);
  }
}

TEST_F(MenuStore, ShortenedTableIsNotReadPastItsEnd) {
  // The level is limited by the table's current size: with two entries, Speed 5 reads index 1,
  // which is 0.6. That value is still in Punch when the emptied table is tried.
  MainMenu::timesForPunches = {0.9f, 0.6f};
  store->SetInt("Speed", 5);
  SetValues(*store);
  EXPECT_FLOAT_EQ(Punch::timeForPunch, 0.6f);
  MainMenu::timesForPunches.clear();
  SetValues(*store);
  EXPECT_FLOAT_EQ(Punch::timeForPunch, 0.6f) << "an empty table leaves the value as it was";
}

TEST_F(MenuStore, CountersOutsideTheirRangeReadClampedAndStayStored) {
  store->SetInt("OpenLevels", 5);
  store->SetInt("OpenLevels_Lake", -3);
  EXPECT_EQ(SavedState::CostumesBeaten(*store, "OpenLevels"), 2);
  EXPECT_EQ(SavedState::CostumesBeaten(*store, "OpenLevels_Lake"), 0);
  EXPECT_EQ(store->GetInt("OpenLevels"), 5);
  EXPECT_EQ(store->GetInt("OpenLevels_Lake"), -3);
}

TEST(DirectFight, PreparesTheStoreAndStaticsAsTheMenuWould) {
  RegisterGame();
  Types().ResetStatics();
  Engine engine;
  engine.store().SetInt("GameMoney", 5);  // not seeded yet: seeding puts it to 0
  // An impossible time, so the 0.8 expected below can only come from the preparation.
  Punch::timeForPunch = 99;
  PrepareDirectFight(engine, 1);
  EXPECT_EQ(engine.store().GetInt("First"), 1);
  EXPECT_EQ(engine.store().GetInt("Onion"), 1);
  EXPECT_EQ(engine.store().GetInt("LoadFromScene", -1), 0);
  EXPECT_FLOAT_EQ(Punch::timeForPunch, 0.8f);
  EXPECT_EQ(Punch::numberOfPunches, 3);
  EXPECT_EQ(MoneyManager::gameMoney, 0);
  EXPECT_EQ(Zhovrak::currentRole, 1);
  EXPECT_EQ(MainMenu::currentLevel, 0);

  // The store is already seeded, so this Strength survives the second call and gives 1.4. The
  // requested 5 ends up as role 2, and asking for the field also opens the lake, which was seeded
  // as 0.
  engine.store().SetInt("Strength", 4);
  engine.store().SetInt("OpenLevels", 2);
  PrepareDirectFight(engine, 5, "GameSceneField");
  EXPECT_EQ(Zhovrak::currentRole, 2);
  EXPECT_EQ(MainMenu::currentLevel, 2);
  EXPECT_FLOAT_EQ(Punch::strengthInd, 1.4f);
  EXPECT_EQ(engine.store().GetInt("LakeIsOpen"), 1);
}

}  // namespace
}  // namespace zh
