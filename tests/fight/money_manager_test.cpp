/*
 * Checks that coins added or spent through the static SetMoney reach the store, the static balance
 * gameMoney and, only when asked, a label. Each case fills a store of its own, makes a call and
 * then reads both store and static. The static outlives a single case, so it is read only after a
 * call has refreshed it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fight/fight_fixture.h"

namespace zh::test {
namespace {

TEST(MoneyManager, EarningAddsToBothTotalsAndMarksFiveHundredOnce) {
  auto store = Store::Open("");
  store->SetInt("GameMoney", 40);
  // 495 + 10 = 505 crosses five hundred in this one earning.
  store->SetInt("TotalMoney", 495);
  MoneyManager::SetMoney(*store, 10);
  EXPECT_EQ(store->GetInt("GameMoney"), 50);
  EXPECT_EQ(store->GetInt("TotalMoney"), 505);
  EXPECT_EQ(store->GetInt("InfoHasSent"), 1);
  EXPECT_EQ(MoneyManager::gameMoney, 50);
  // SetMoney saves by itself; the caller has no save to add.
  EXPECT_FALSE(store->HasUnsavedChanges());

  store->SetInt("InfoHasSent", 7);  // a later earning must leave the marker alone
  MoneyManager::SetMoney(*store, 10);
  // 7 differs from the 1 written at the crossing, so a second write at 515 would show.
  EXPECT_EQ(store->GetInt("InfoHasSent"), 7);
}

TEST(MoneyManager, SpendingLowersOnlyTheBalance) {
  auto store = Store::Open("");
  store->SetInt("GameMoney", 300);
  store->SetInt("TotalMoney", 800);
  MoneyManager::SetMoney(*store, -100);
  EXPECT_EQ(store->GetInt("GameMoney"), 200);
  EXPECT_EQ(store->GetInt("TotalMoney"), 800);
  // The total is already past 500, yet spending does not write the marker.
  EXPECT_FALSE(store->HasKey("InfoHasSent"));
  EXPECT_EQ(MoneyManager::gameMoney, 200);
}

TEST(MoneyManager, APurseAtTheTopStaysFullInsteadOfWrapping) {
  constexpr int kTop = std::numeric_limits<int>::max();
  auto store = Store::Open("");
  // Adding 50 would pass the top by 40 here and by 30 in the total.
  store->SetInt("GameMoney", kTop - 10);
  store->SetInt("TotalMoney", kTop - 20);
  MoneyManager::SetMoney(*store, 50);
  EXPECT_EQ(store->GetInt("GameMoney"), kTop);
  EXPECT_EQ(store->GetInt("TotalMoney"), kTop);
  EXPECT_EQ(MoneyManager::gameMoney, kTop);
  MoneyManager::SetMoney(*store, -100);
  EXPECT_EQ(store->GetInt("GameMoney"), kTop - 100);
}

// A hand-edited or damaged save: the balance reads as no coins, and the save is not touched by
// reading it.
TEST(MoneyManager, ANegativeSavedBalanceReadsAsEmpty) {
  Log::Clear();
  auto store = Store::Open("");
  store->SetInt("GameMoney", -70);
  MoneyManager::GetMoney(*store);
  EXPECT_EQ(MoneyManager::gameMoney, 0);
  EXPECT_EQ(store->GetInt("GameMoney"), -70);
  EXPECT_TRUE(Log::Contains("GameMoney"));
  // The sum starts from 0, not from -70, which would give -20.
  MoneyManager::SetMoney(*store, 50);
  EXPECT_EQ(MoneyManager::gameMoney, 50);
}

TEST(MoneyManager, LabelShowsTheBalanceOnActivationAndOnRequestOnly) {
  RegisterGame();
  Engine engine;
  engine.store().SetInt("GameMoney", 120);
  auto s = std::make_unique<Scene>(engine, "T");
  auto* o = s->CreateObject("Coins");
  auto* label = o->AddComponent<TextLabel>();
  auto* purse = o->AddComponent<MoneyManager>();
  purse->label = RefTo(label);
  engine.AdoptScene(std::move(s));
  EXPECT_EQ(label->text, "120");
  // SetMoney gets only the store, so the label keeps its old text until UpdateLabel.
  MoneyManager::SetMoney(engine.store(), 30);
  EXPECT_EQ(label->text, "120");
  purse->UpdateLabel();
  EXPECT_EQ(label->text, "150");
}

}  // namespace
}  // namespace zh::test
