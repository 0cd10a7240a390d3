// Grandma Tonya's market in the shipped menu: the item states from the store, the dialog's labels,
// the keys a purchase writes, the coins, the group markers and the tabs.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "dialogs/alert_upgrage_or_buy.h"
#include "fight/money_manager.h"
#include "menu/btn_for_tonya_market.h"
#include "menu/menu_fixture.h"
#include "menu/tonya_item_large_market.h"
#include "menu/upgrade_item.h"
#include "platform/scene_loader.h"
#include "platform/text_label.h"

namespace zh::test {
namespace {

// Drives the market through taps and reads results from the scene objects and the store. Both
// pointers stay null until Open() runs, and Open() loads the menu scene again, so anything fetched
// from the earlier scene must be looked up anew after it.
class Market : public MenuTest {
 protected:
  void Open() {
    store().SetInt("IsRated", 1);  // no rate prompt over the map on the third start
    ToMap();
    Tap(menu->tonya_house);
    Run(0.7);
    market = menu->tonyaLargeWindow.get();
    ASSERT_EQ(MainMenu::currentWindow, 3);
    // Taken from the first card but used for every item, which works only while all cards share
    // one dialog.
    dialog = market->marketItems.front()->alertBuy.get();
  }
  TonyaItemLargeMarket* Item(const std::string& key) {
    // An unknown key records a failure and yields null, so the names passed in must match
    // nameInPlayerPrefs exactly.
    for (auto& ref : market->marketItems)
      if (ref->nameInPlayerPrefs == key) return ref.get();
    ADD_FAILURE() << "no market item " << key;
    return nullptr;
  }
  void Page(int tab) {
    // The order must match marketTabs: 0 is melee, 1 is thrown weapons despite the name levelsBtn,
    // and 2 is the powers.
    const ObjectRef* tabs[] = {&market->weaponBtn, &market->levelsBtn, &market->superBtn};
    if (!Active(market->marketTabs[static_cast<size_t>(tab)].page)) Tap(*tabs[tab]);
  }
  // Taps the item's card on its page and waits for the dialog, if it opens.
  void TapItem(TonyaItemLargeMarket* item) {
    Page(item->isSuper ? 2 : item->farWeapon ? 1 : 0);
    Tap(&item->object());
    Run(0.5);
  }
  void Coins(int n) {
    // Saving here keeps this write out of later HasUnsavedChanges checks. GetMoney then brings
    // MoneyManager in line with the changed store.
    store().SetInt("GameMoney", n);
    store().Save();
    MoneyManager::GetMoney(store());
  }
  void BuyAndWait() {
    Tap(dialog->buy_by_coins_btn);
    // Gives the dialog time to slide away, so that it doesn't cover the next card to be tapped.
    Run(1.1);
  }
  static std::string Text(const Ref<TextLabel>& l) { return l->text; }
  // One purchase of a kind from the market window: a weapon, a skill level, a place.
  void BuyOne(int kind) {
    // Expects the market window to be open, as Open() leaves it, and enough coins in the store.
    if (kind == 0) {
      TapItem(Item("Tapok"));
      BuyAndWait();
    } else if (kind == 1) {
      Run(2.1);
      // Skills are sold in another window, so the route goes back to the map and into the yoga
      // house.
      Tap(menu->generalBack);
      Run(0.7);
      Tap(menu->yoga_house);
      Run(0.7);
      UpgradeItem* speed = engine->scene()->FindComponents<UpgradeItem>().front();
      Tap(&speed->object());
      Run(0.5);
      Tap(speed->plus);
    } else {
      // The place is picked through a static that must be set before Open(). The dialog is opened
      // directly, without a tap on the map.
      AlertOpenNewScene::scene = 1;
      menu->alertOpenScene->Open();
      Run(0.5);
      Tap(menu->alertOpenScene->by_coins_btn);
      Run(1.1);
    }
  }
  int Pips(const TonyaItemLargeMarket* item) const {
    int n = 0;
    // activeSelf ignores the parents, so the count is right even while the card's page is hidden.
    for (const ObjectRef& p : item->upgradeLevels) n += p->activeSelf();
    return n;
  }

  TonyaMarketLarge* market = nullptr;
  AlertUpgrageOrBuy* dialog = nullptr;
};

// Only the value 1 means owned; a stored 2 still shows the lock. A bought item without a level key
// reads as level 0 but shows no plus, unlike one whose level is stored as 0, which gets the plus
// after a purchase.
TEST_F(Market, EachRowOfTheStateTableShowsAndOpensAsItShould) {
  struct Case {
    const char* what;
    int owned;        // -1: no key
    int upgrade;      // -1: no key
    bool lock, back;  // shown
    int pips;
    bool plus, opens, bought;
    int level;
  } cases[] = {
      {"locked", -1, -1, true, false, 0, false, true, false, 0},
      {"owned by another value", 2, -1, true, false, 0, false, true, false, 0},
      {"bought, no level key", 1, -1, false, true, 0, false, true, true, 0},
      {"level 1", 1, 1, false, true, 1, true, true, true, 1},
      {"level 2", 1, 2, false, true, 2, true, true, true, 2},
      {"level 3: done", 1, 3, false, true, 3, false, false, true, 3},
  };
  Open();
  TonyaItemLargeMarket* tapok = Item("Tapok");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both keys go first, so that a row with -1 really has no key instead of the value left by the
    // row before.
    store().DeleteKey("Tapok");
    store().DeleteKey("TapokUpgrade");
    if (c.owned >= 0) store().SetInt("Tapok", c.owned);
    if (c.upgrade >= 0) store().SetInt("TapokUpgrade", c.upgrade);
    // The store was changed without a purchase, so the cards have to be refreshed by hand.
    market->UpdateItemsStates();
    EXPECT_EQ(tapok->lock_icon->activeSelf(), c.lock);
    EXPECT_EQ(tapok->upgradeBack->activeSelf(), c.back);
    EXPECT_EQ(Pips(tapok), c.pips);
    EXPECT_EQ(tapok->plus_icon->activeSelf(), c.plus);
    EXPECT_EQ(tapok->isBought, c.bought);
    EXPECT_EQ(tapok->currentUpgrade, c.level);
    TapItem(tapok);
    EXPECT_EQ(dialog->object().activeSelf(), c.opens);
    if (c.opens) {
      EXPECT_EQ(dialog->itemIsBought, c.bought);
      EXPECT_EQ(Text(dialog->action_label), c.bought ? "Прокачать за" : "Открыть за");
      EXPECT_EQ(dialog->upgrade_back->activeSelf(), c.bought);
      // The dialog must be closed before the next row. Left open after level 2, it would make the
      // level 3 row look as if its tap had opened it.
      Tap(dialog->close);
      Run(1.1);
    }
  }
}

// The label shows the damage at purchase plus the gain over it at the next level, not the current
// damage. A level 1 mop already deals 21, yet it reads 18+7, because level 2 brings 25. Speed
// works the same way downwards: 3-1 means 2 seconds next.
TEST_F(Market, TheDialogSaysWhatTheNextStepCostsAndBrings) {
  Open();
  store().SetInt("Mop", 1);
  store().SetInt("MopUpgrade", 1);
  store().SetInt("Kastrulya", 1);
  market->UpdateItemsStates();
  struct Case {
    const char* key;
    std::string type, damage, price, speed;  // speed "" = left as it was
  } cases[] = {
      {"Glove", "Ближние", "20", "600", ""},                  // melee, not bought
      {"Mop", "Ближние", "18+7", "200", ""},                  // melee at level 1: 25 at level 2
      {"Tapok", "Метательные", "4", "150", "2 сек"},          // thrown, not bought
      {"Kastrulya", "Метательные", "6+2", "100", "3-1 сек"},  // bought, no level key: level 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A marker text: melee items must leave this label alone, and a leftover from an earlier
    // thrown weapon would otherwise be hard to tell from a new write.
    dialog->speedLabel->text = "as it was";
    TapItem(Item(c.key));
    ASSERT_TRUE(dialog->object().activeSelf());
    EXPECT_EQ(Text(dialog->nameLabel), Item(c.key)->weaponName);
    EXPECT_EQ(Text(dialog->descriptionLabel), Item(c.key)->description);
    EXPECT_EQ(Text(dialog->typeLabel), c.type);
    EXPECT_EQ(Text(dialog->damageLabel), c.damage);
    EXPECT_EQ(Text(dialog->priceLabel), c.price);
    EXPECT_EQ(Text(dialog->speedLabel), c.speed.empty() ? "as it was" : c.speed);
    const bool far = c.type == "Метательные";
    EXPECT_EQ(dialog->tableFar->activeSelf(), far);
    EXPECT_EQ(dialog->tableNear->activeSelf(), !far);
    // A thrown weapon's damage is written to the near label as well, although only the far table
    // is shown.
    if (far) {
      EXPECT_EQ(Text(dialog->damageNearLabel), c.damage);
    }
    const int icon = Item(c.key)->numberInIcons;
    // Checking every icon also proves that the picture of the previous item was switched off.
    for (size_t i = 0; i < dialog->icons.size(); ++i)
      EXPECT_EQ(dialog->icons[i]->activeSelf(), static_cast<int>(i) == icon);
    Tap(dialog->close);
    Run(1.1);
  }
  // A power: name, description and picture, no tables, no coin button.
  TonyaItemLargeMarket* rocket = Item("ROCKET");
  TapItem(rocket);
  ASSERT_TRUE(dialog->object().activeSelf());
  EXPECT_EQ(Text(dialog->nameLabel), "Ракета");
  EXPECT_FALSE(dialog->tableFar->activeSelf());
  EXPECT_FALSE(dialog->tableNear->activeSelf());
  EXPECT_FALSE(dialog->buy_by_coins_btn->activeSelf());
  EXPECT_FALSE(dialog->upgrade_back->activeSelf()) << "no pips of the weapon shown before";
  EXPECT_EQ(Text(dialog->typeLabel), "Суперсила");
  EXPECT_TRUE(dialog->icons[static_cast<size_t>(rocket->numberInIcons)]->activeSelf());
}

TEST_F(Market, BuyingAndEachUpgradeWriteTheWeaponsKeys) {
  Open();
  TonyaItemLargeMarket* pot = Item("Kastrulya");
  // The pot takes 300 and then 100, 150 and 200, so 4250 coins remain for the mop.
  Coins(5000);
  int spent = 0;
  TapItem(pot);
  BuyAndWait();
  spent += 300;
  EXPECT_EQ(store().GetInt("Kastrulya"), 1);
  // The fallback -1 shows that the purchase stores level 0 explicitly.
  EXPECT_EQ(store().GetInt("KastrulyaUpgrade", -1), 0);
  EXPECT_EQ(store().GetInt("KastrulyaDamage"), 6);
  EXPECT_EQ(store().GetInt("KastrulyaSpeed"), 3);
  // Indexed by level - 1, so prices[0] is the cost of reaching level 1. Together with the purchase
  // values, damage runs 6, 8, 10, 13 and speed 3, 2, 2, 1; level 2 leaves the speed unchanged.
  const int prices[] = {100, 150, 200}, damages[] = {8, 10, 13}, speeds[] = {2, 2, 1};
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    EXPECT_TRUE(Active(pot->plus_icon));
    TapItem(pot);
    ASSERT_TRUE(dialog->object().activeSelf());
    // The dialog lights the level being bought as well as those already owned. Going from level 1
    // to 2 it shows two pips, while the card still shows one until the purchase is made.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dialog->upgrades[static_cast<size_t>(i)]->activeSelf(), i <= level - 1);
    BuyAndWait();
    spent += prices[level - 1];
    EXPECT_EQ(store().GetInt("KastrulyaUpgrade"), level);
    EXPECT_EQ(store().GetInt("KastrulyaDamage"), damages[level - 1]);
    EXPECT_EQ(store().GetInt("KastrulyaSpeed"), speeds[level - 1]);
    EXPECT_EQ(store().GetInt("GameMoney"), 5000 - spent);
    EXPECT_EQ(Pips(pot), level);
  }
  EXPECT_FALSE(Active(pot->plus_icon));
  TapItem(pot);
  EXPECT_FALSE(dialog->object().activeSelf()) << "a weapon at level 3 opens nothing";

  TonyaItemLargeMarket* mop = Item("Mop");
  // The first round buys the mop and the second, on the same card, raises it to level 1.
  TapItem(mop);
  BuyAndWait();
  TapItem(mop);
  BuyAndWait();
  EXPECT_EQ(store().GetInt("MopUpgrade"), 1);
  EXPECT_EQ(store().GetInt("MopDamage"), 21);
  EXPECT_FALSE(store().HasKey("MopSpeed")) << "a melee weapon has no flight time";
  // Nothing has been saved by the test since Coins(), so the purchases must flush their own
  // writes.
  EXPECT_FALSE(store().HasUnsavedChanges());
}

TEST_F(Market, TheExactPriceLeavesNothingAndOneCoinShortChangesNothing) {
  Open();
  TonyaItemLargeMarket* glove = Item("Glove");
  Coins(599);
  TapItem(glove);
  SceneObject& counter = market->moneyManager->object();
  // Copied before the tap, because the refusal changes the live scale and the test needs the
  // resting value to compare with afterwards.
  const Vec3 scale = counter.localScale;
  Tap(dialog->buy_by_coins_btn);
  // Six frames land in the middle of the shake; the further 0.6 seconds let it finish and restore
  // the scale.
  Run(0.1);
  EXPECT_NE(counter.localScale.x, scale.x) << "the coin counter shakes";
  Run(0.6);
  EXPECT_DOUBLE_EQ(counter.localScale.x, scale.x);
  EXPECT_TRUE(dialog->object().activeSelf()) << "a refused purchase leaves the dialog open";
  EXPECT_EQ(store().GetInt("GameMoney"), 599);
  EXPECT_FALSE(store().HasKey("Glove"));
  EXPECT_FALSE(store().HasKey("FirstPurchase"));
  // The dialog is still open after the refusal, so the same button is tried again with exactly the
  // price. No wait follows, because the coins and the key must change within the tap's own two
  // frames.
  Coins(600);
  Tap(dialog->buy_by_coins_btn);
  EXPECT_EQ(store().GetInt("GameMoney"), 0);
  EXPECT_EQ(store().GetInt("Glove"), 1);
  EXPECT_EQ(market->moneyManager->label->text, "0");
}

TEST_F(Market, ASecondTapOnTheCoinButtonBuysNothingMore) {
  Open();
  TonyaItemLargeMarket* tapok = Item("Tapok");
  Coins(2000);
  TapItem(tapok);
  Tap(dialog->buy_by_coins_btn);
  // Sent straight to the button, since a normal tap could miss it while it moves. The pot of 2000
  // must drop by 150 only: if this tap counted as an upgrade, 60 more would go and the level would
  // be 1.
  TapEvent(dialog->buy_by_coins_btn);  // while it slides away
  Run(0.5);
  TapEvent(dialog->buy_by_coins_btn);
  EXPECT_EQ(store().GetInt("GameMoney"), 1850);
  EXPECT_EQ(store().GetInt("TapokUpgrade"), 0);
  // With the 0.5 seconds before, this gives the dialog time to leave before the card is tapped
  // again.
  Run(0.7);
  for (int level = 0; level < 3; ++level) {
    TapItem(tapok);
    Tap(dialog->buy_by_coins_btn);
    TapEvent(dialog->buy_by_coins_btn);
    Run(1.1);
  }
  EXPECT_EQ(store().GetInt("TapokUpgrade"), 3);
  EXPECT_EQ(store().GetInt("GameMoney"), 1850 - 60 - 90 - 120) << "each level charged once";
}

TEST_F(Market, GroupMarkersSayBuyUpgradeOrDone) {
  Open();
  // Joins the types of all visible markers in a group, so a result of "BUY" also proves that no
  // second marker is shown.
  auto shown = [&](const char* group) {
    std::string out;
    for (auto& m : market->btnsForActions)
      if (EnumNames<WeaponType>::names[static_cast<size_t>(m->weaponsType)] == std::string(group) &&
          m->object().activeSelf())
        out += EnumNames<BtnType>::names[static_cast<size_t>(m->type)];
    return out;
  };
  market->UpdateItemsStates();
  EXPECT_EQ(shown("ARM_NEAR"), "BUY");
  EXPECT_EQ(shown("HOUSE"), "BUY") << "the onion is owned, the others not";
  for (const char* k : {"Broom", "Battledore", "Mop", "Glove"}) store().SetInt(k, 1);
  // Only the glove is at level 3 and the other three have no level key, so the group still has
  // something to upgrade.
  store().SetInt("GloveUpgrade", 3);
  market->UpdateItemsStates();
  EXPECT_EQ(shown("ARM_NEAR"), "UPGRADE");
  for (const char* k : {"Broom", "Battledore", "Mop"}) store().SetInt(std::string(k) + "Upgrade", 3);
  market->UpdateItemsStates();
  EXPECT_EQ(shown("ARM_NEAR"), "DONE");
  // MopUpgrade stays at 3, which shows that ownership is decisive: a leftover level doesn't make a
  // missing weapon count as done.
  store().DeleteKey("Mop");
  market->UpdateItemsStates();
  EXPECT_EQ(shown("ARM_NEAR"), "BUY") << "one locked item and the group shows only its buy marker";
  for (size_t g = 0; g < 3; ++g) EXPECT_EQ(shown(EnumNames<WeaponType>::names[g]), "BUY");
}

TEST_F(Market, AnEmptyGroupCountsAsDone) {
  Open();
  // One marker from the scene plays all three types in turn. With no items in the group, nothing
  // is locked and nothing is below level 3, so only DONE may show.
  BtnForTonyaMarket* marker = market->btnsForActions.front().get();
  const WeaponType was = marker->weaponsType;
  const BtnType kind = marker->type;
  for (BtnType t : {BtnType::BUY, BtnType::UPGRADE, BtnType::DONE}) {
    marker->type = t;
    marker->weaponsType = WeaponType::ARM_FAR;
    marker->CheckWeaponsStatus();
    EXPECT_EQ(marker->object().activeSelf(), t == BtnType::DONE);
  }
  // The marker belongs to the loaded menu, so its own type and group are put back.
  marker->type = kind;
  marker->weaponsType = was;
}

TEST_F(Market, TheMarketAlwaysOpensOnItsFirstTab) {
  Open();
  // Leaves the third tab open, so that reopening the market has something to reset.
  Tap(market->superBtn);
  EXPECT_TRUE(Active(market->marketTabs[2].page));
  EXPECT_FALSE(Active(market->marketTabs[0].page));
  // The open tab shows inactBtn and hides actBtn. A closed tab is the reverse, as the last check
  // on the second tab shows.
  EXPECT_TRUE(Active(market->marketTabs[2].inactBtn));
  EXPECT_FALSE(Active(market->marketTabs[2].actBtn));
  Tap(menu->generalBack);
  Run(0.7);
  Run(2);
  Tap(menu->tonya_house);
  Run(0.7);
  EXPECT_TRUE(Active(market->marketTabs[0].page));
  EXPECT_FALSE(Active(market->marketTabs[2].page));
  EXPECT_TRUE(Active(market->marketTabs[1].actBtn));
}

TEST_F(Market, TheFirstPurchaseOfAnyKindMarksItselfOnce) {
  const char* kinds[] = {"a weapon", "a skill", "a place"};
  for (int first = 0; first < 3; ++first) {
    SCOPED_TRACE(kinds[first]);
    // Removes FirstPurchase and everything bought in the round before, so each kind gets its turn
    // as the very first purchase.
    store().DeleteAll();
    Open();
    Coins(5000);
    BuyOne(first);
    ASSERT_LT(store().GetInt("GameMoney"), 5000) << "bought";
    EXPECT_EQ(store().GetInt("FirstPurchase"), 1);
    // Writing 1 again over a 1 would go unnoticed; 7 reveals any later purchase that touches the
    // key.
    store().SetInt("FirstPurchase", 7);
    for (int later = 0; later < 3; ++later) {
      if (later == first) continue;
      const int before = store().GetInt("GameMoney");
      // The previous purchase may have ended in another window, and BuyOne starts from the market.
      Open();
      BuyOne(later);
      // Without this check a refused purchase would also leave the 7 in place, and the final check
      // would prove nothing.
      ASSERT_LT(store().GetInt("GameMoney"), before) << kinds[later] << " bought";
    }
    EXPECT_EQ(store().GetInt("FirstPurchase"), 7) << "later purchases leave it";
  }
}

// The shipped menu with one market item broken: each fails the load and names the item and the field.
TEST_F(Market, AnItemWithShortValuesOrAPictureTheDialogLacksDoesNotLoad) {
  // The market's first melee card, as the scene includes it.
  auto glove = [](nlohmann::ordered_json& scene) -> nlohmann::ordered_json& {
    // Returns a reference into the given scene, so an edit through it changes the very copy that
    // is about to be loaded.
    for (auto& o : scene["objects"])
      if (o["name"] == "Market")
        for (auto& part : o["children"])
          if (part["name"] == "DownPart")
            for (auto& page : part["children"])
              if (page["name"] == "Melee")
                for (auto& card : page["children"])
                  if (card.value("name", "") == "Glove") return card["components"]["TonyaItemLargeMarket"];
    // If the card is moved or renamed, the test stops here instead of loading an unbroken menu.
    throw std::runtime_error("no glove card");
  };
  // The numbers are positions among the siblings, so adding an object ahead of one of these in the
  // scene changes the expected path.
  const std::string card = "(Market)/children/1(DownPart)/children/1(Melee)/children/4(Glove)";
  // Each entry edits its own fresh copy of the menu and must produce exactly one error containing
  // all the listed pieces of text.
  ExpectEachRefused({
      {"three damages",
       [&](auto& j) {
         // A full list holds the damage at purchase and one value for each of three levels, so
         // this one lacks level 3.
         glove(j)["damages"] = {20, 24, 28};
       },
       {card, "TonyaItemLargeMarket", "field \"damages\": holds 3"}},
      {"two speeds",
       [&](auto& j) {
         // The length is checked for a melee card too, although its dialog shows no speed.
         glove(j)["speed"] = {2, 1};
       },
       {card, "field \"speed\": holds 2"}},
      {"two upgrade prices",
       [&](auto& j) {
         // Three upgrades need three prices; here the step to level 3 has none.
         glove(j)["pricesForUpgrades"] = {200, 250};
       },
       {card, "field \"pricesForUpgrades\": holds 2"}},
      {"a picture past the dialog's",
       [&](auto& j) { glove(j)["numberInIcons"] = 99; },
       {card, "field \"numberInIcons\": 99"}},
      {"a negative picture",
       [&](auto& j) { glove(j)["numberInIcons"] = -1; },
       {card, "field \"numberInIcons\": -1"}},
  });
}

}  // namespace
}  // namespace zh::test
