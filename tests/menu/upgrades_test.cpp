// The training yard in the shipped menu: five skills at 100 × (level + 1) coins, the tuning they feed
// at once, the hidden price at level 5, the trained picture, and a selection that dies with its scene.
#include <gtest/gtest.h>

#include "fight/blue_zhovrak.h"
#include "fight/money_manager.h"
#include "menu/menu_fixture.h"
#include "menu/upgrade_item.h"
#include "platform/sprite.h"
#include "platform/text_label.h"
#include "weapons/punch.h"

namespace zh::test {
namespace {

class Upgrades : public MenuTest {
 protected:
  // Goes from the menu to the map and into the yard, which is window 4. Levels that a test wants
  // in place on arrival are stored before this call. The ASSERT leaves only this helper, not the
  // calling test.
  void Open() {
    store().SetInt("IsRated", 1);
    ToMap();
    Tap(menu->yoga_house);
    Run(0.7);
    ASSERT_EQ(MainMenu::currentWindow, 4);
  }
  // Searches the current scene on every call, so after a scene change the skill has to be looked
  // up again instead of reusing an old pointer.
  UpgradeItem* Skill(UpType type) {
    for (UpgradeItem* u : engine->scene()->FindComponents<UpgradeItem>())
      if (u->type == type) return u;
    ADD_FAILURE() << "no skill";
    return nullptr;
  }
  // Saves at once, so that a later check for unsaved changes concerns only what a purchase wrote.
  // GetMoney comes after the write and so works from the new sum.
  void Coins(int n) {
    store().SetInt("GameMoney", n);
    store().Save();
    MoneyManager::GetMoney(store());
  }
  // The first tap selects the skill and the second, on its plus, buys. The wait lets the selection
  // finish, since the plus has its collider enabled only while its skill is selected.
  void BuyLevel(UpgradeItem* u) {
    Tap(&u->object());
    Run(0.5);
    Tap(u->plus);
  }
  // Adds each flag as 0 or 1, giving the number of lit level marks.
  int Pips(const UpgradeItem* u) {
    int n = 0;
    for (const ObjectRef& p : u->up) n += p->activeSelf();
    return n;
  }
};

TEST_F(Upgrades, EverySkillStartsAtLevelZeroForAHundred) {
  Open();
  for (int t = 0; t < 5; ++t) {
    UpgradeItem* u = Skill(static_cast<UpType>(t));
    EXPECT_EQ(u->plus_title->text, "100");
    EXPECT_EQ(Pips(u), 0);
  }
  EXPECT_TRUE(Active(Skill(UpType::SPEED)->tamsa));
  EXPECT_FALSE(Active(Skill(UpType::SPEED)->tamsa_karate));
}

TEST_F(Upgrades, EachLevelCostsMoreAndTheFifthHidesThePrice) {
  Open();
  UpgradeItem* speed = Skill(UpType::SPEED);
  // Exactly the price of all five levels: 100 + 200 + 300 + 400 + 500.
  Coins(1500);
  // Indexed by level - 1, each level taking 0.1 off: level 3 reads times[2], which is 0.5.
  const float times[] = {0.7f, 0.6f, 0.5f, 0.4f, 0.3f};
  int left = 1500;
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    BuyLevel(speed);
    // Reaching a level costs 100 times that level, so after level 3 there are 1500 - 100 - 200 -
    // 300 = 900 coins.
    left -= 100 * level;
    EXPECT_EQ(store().GetInt("Speed"), level);
    EXPECT_EQ(store().GetInt("GameMoney"), left);
    EXPECT_EQ(Pips(speed), level);
    EXPECT_FLOAT_EQ(Punch::timeForPunch, times[level - 1]) << "the tuning follows at once";
    EXPECT_EQ(speed->moneyManager->label->text, std::to_string(left));
    EXPECT_FALSE(store().HasUnsavedChanges());
    if (level < 5) {
      // The label already shows the next level's price: 300 once level 2 is bought.
      EXPECT_EQ(speed->plus_title->text, std::to_string(100 * (level + 1)));
    }
  }
  EXPECT_FALSE(speed->plus_title->object().activeSelf()) << "no price after the last level";
  Tap(speed->plus);
  EXPECT_EQ(store().GetInt("GameMoney"), left) << "the plus charges nothing at level 5";
  // Selected again, the price label comes on but is never faded in.
  Tap(&Skill(UpType::GUARD)->object());
  Run(0.5);
  Tap(&speed->object());
  Run(0.5);
  EXPECT_DOUBLE_EQ(speed->plus_title->color.a, 0);
  EXPECT_NEAR(speed->description_title->color.a, 1, 1e-9);
}

TEST_F(Upgrades, TooFewCoinsShakeTheCounterAndChangeNothing) {
  Open();
  UpgradeItem* guard = Skill(UpType::GUARD);
  // One coin short of the first level.
  Coins(99);
  BuyLevel(guard);
  Run(0.1);
  // The shake works on the counter's scale, so it is caught 0.1 s in, while it is still moving.
  EXPECT_NE(guard->moneyManager->object().localScale.x, 1);
  Run(0.6);
  EXPECT_EQ(store().GetInt("Guard"), 0);
  EXPECT_EQ(store().GetInt("GameMoney"), 99);
  Coins(100);
  // The skill is still selected from BuyLevel, so the plus alone is enough. Exactly 100 coins must
  // do, leaving 0.
  Tap(guard->plus);
  EXPECT_EQ(store().GetInt("Guard"), 1);
  EXPECT_EQ(store().GetInt("GameMoney"), 0);
}

TEST_F(Upgrades, FourSkillsAtFiveTrainTheHeroineWhateverTheSuperPunch) {
  store().SetInt("First", 1);
  for (const char* k : {"Speed", "Strength", "Guard"}) store().SetInt(k, 5);
  // One level short of trained. The missing level costs 100 × (4 + 1) = 500, the sum handed out
  // below.
  store().SetInt("Endurance", 4);
  Open();
  UpgradeItem* endurance = Skill(UpType::ENDURANCE);
  EXPECT_TRUE(Active(endurance->tamsa));
  EXPECT_FALSE(store().HasKey("FullUpgraded"));
  Coins(500);
  BuyLevel(endurance);
  EXPECT_FALSE(Active(endurance->tamsa));
  EXPECT_TRUE(Active(endurance->tamsa_karate));
  EXPECT_EQ(store().GetInt("FullUpgraded"), 1);
  // The fifth skill is still at 0, which shows that the trained picture does not wait for it.
  EXPECT_EQ(store().GetInt("SuperPunch"), 0);
  EXPECT_EQ(Punch::numberOfPunches, 6);
  EXPECT_FLOAT_EQ(Punch::delayForRest, 1.5f);
  // And so it is on the next visit, from the saved levels alone.
  Enter();
  Run(1.1);
  Tap(menu->play);
  Run(0.7);
  Tap(menu->yoga_house);
  Run(0.7);
  EXPECT_TRUE(Active(Skill(UpType::SPEED)->tamsa_karate));
}

TEST_F(Upgrades, SelectingOneSkillFadesTheOtherAndTheSelectionDiesWithItsScene) {
  Open();
  UpgradeItem* speed = Skill(UpType::SPEED);
  UpgradeItem* strength = Skill(UpType::STRENGTH);
  Tap(&speed->object());
  Run(0.5);
  EXPECT_EQ(UpgradeItem::curItem.get(), speed);
  EXPECT_TRUE(speed->plus->GetComponent<BoxCollider>()->enabled());
  Tap(&strength->object());
  Run(0.3);
  EXPECT_EQ(UpgradeItem::curItem.get(), strength);
  EXPECT_FALSE(speed->plus->GetComponent<BoxCollider>()->enabled());
  // The fade-out has to be over within the 0.3 s just run.
  EXPECT_DOUBLE_EQ(speed->green->GetComponent<Sprite>()->color.a, 0);
  EXPECT_TRUE(speed->green->activeSelf()) << "faded, not switched off";

  engine->RequestScene("GameScene");
  // The requested scene takes over during the next frame, so the selection is read only after one
  // has run.
  engine->Frame();
  EXPECT_EQ(UpgradeItem::curItem.get(), nullptr) << "nothing of the old scene";
  Open();
  Tap(&Skill(UpType::GUARD)->object());
  Run(0.5);
  EXPECT_EQ(UpgradeItem::curItem.get(), Skill(UpType::GUARD));
}

TEST_F(Upgrades, GuardAndSuperPunchLevelsBecomeTheirEffects) {
  struct Case {
    int guard, superPunch;
    // Each Guard level takes 0.1 off the factor and each SuperPunch level adds 0.05 to the chance.
    // The last case, with levels 3 and 2, gives 0.7 and 0.10 and would expose the two levels being
    // swapped.
    float factor, chance;
  } cases[] = {{0, 0, 1.0f, 0.0f}, {1, 1, 0.9f, 0.05f}, {5, 5, 0.5f, 0.25f}, {3, 2, 0.7f, 0.10f}};
  for (const Case& c : cases) {
    store().SetInt("First", 1);
    store().SetInt("Guard", c.guard);
    store().SetInt("SuperPunch", c.superPunch);
    // Entering the menu must turn the saved levels into effects by itself; the yard is not opened
    // here.
    Enter();
    EXPECT_FLOAT_EQ(BlueZhovrak::guardFactor, c.factor) << c.guard;
    EXPECT_FLOAT_EQ(Punch::superPunchChance, c.chance) << c.superPunch;
  }
  for (UpType t : {UpType::GUARD, UpType::SUPER_PUNCH}) {
    const std::string& text = Skill(t)->description_title->text;
    // The texts state the gain of a single level, in step with the 0.1 and 0.05 of the table
    // above.
    EXPECT_NE(text.find(t == UpType::GUARD ? "10 %" : "5 %"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace zh::test
