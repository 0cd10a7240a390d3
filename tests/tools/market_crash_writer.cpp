// Child of market_crash_harness: earns coins and spends them in the menu's market, training yard and
// unlock dialog, purchase after purchase through the game's own components, until it is killed. It
// says on stdout what it does ("open", "earn", "buy", "wipe") so the harness can count.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "crash_kill.h"
#include "dialogs/alert_open_new_scene.h"
#include "dialogs/alert_upgrage_or_buy.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "menu/tonya_item_large_market.h"
#include "menu/tonya_market_large.h"
#include "menu/upgrade_item.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/text_label.h"

namespace {

using namespace zh;

using crash::Tell;

// Counts 60 frames to the second and runs them without waiting in between: 1.2 s is 72 frames.
void Frames(Engine& engine, double seconds) {
  for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) engine.Frame();
}

// Calls the handler directly with a made-up tap on the given object, so the handler has finished
// when this returns.
void Tap(const std::function<void(const GestureEvent&)>& handler, const ObjectRef& on) {
  handler({GestureKind::TAP, on, {}, {}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s STORE_PATH SEED\n", argv[0]);
    return 2;
  }
  RegisterGame();
  EngineConfig config;
  config.storePath = argv[1];
  config.seed = std::strtoull(argv[2], nullptr, 10);
  config.scripted = true;
  Engine engine(config);
  // Purchases must reach a file to outlive the kill. This exit, like the others here, is a failure
  // to the harness, which accepts only death by SIGKILL.
  if (!engine.store().Persistent()) {
    std::fprintf(stderr, "market_crash_writer: %s did not open as a file store\n", argv[1]);
    return 3;
  }
  std::vector<std::string> errors;
  if (!engine.LoadScene("MainMenu", &errors)) {
    std::fprintf(stderr, "market_crash_writer: %s\n", errors.empty() ? "no menu" : errors.front().c_str());
    return 3;
  }
  Frames(engine, 1.2);
  Scene& scene = *engine.scene();
  Store& store = engine.store();
  // These pointers are used until the process dies. That works because the scene is loaded once,
  // and a wipe resets the store without reloading it.
  MainMenu* menu = scene.FindComponent<MainMenu>();
  TonyaMarketLarge* market = menu->tonyaLargeWindow.get();
  AlertOpenNewScene* unlock = menu->alertOpenScene.get();
  std::vector<TonyaItemLargeMarket*> items;
  // The harness has no price for super items, so buying one would upset its sums.
  for (TonyaItemLargeMarket* i : scene.FindComponents<TonyaItemLargeMarket>())
    if (!i->isSuper) items.push_back(i);
  std::vector<UpgradeItem*> skills = scene.FindComponents<UpgradeItem>();
  std::mt19937 rng(static_cast<unsigned>(config.seed));
  Tell("open");

  for (;;) {
    // Must run before isBought and currentUpgrade are read below. The continue after a wipe comes
    // back through here too.
    market->UpdateItemsStates();
    // What can still be bought, with its price: items, skills, then the two places.
    struct Offer {
      int kind;  // 0 item, 1 skill, 2 place
      size_t index;
      int price;
    };
    std::vector<Offer> offers;
    for (size_t i = 0; i < items.size(); ++i) {
      const TonyaItemLargeMarket* it = items[i];
      // An item gives at most one offer: itself, or its next upgrade. At currentUpgrade 2 that is
      // pricesForUpgrades[2].
      if (!it->isBought)
        offers.push_back({0, i, it->priceInCoins});
      else if (it->currentUpgrade < TonyaItemLargeMarket::kLevels)
        offers.push_back({0, i, it->pricesForUpgrades[static_cast<size_t>(it->currentUpgrade)]});
    }
    for (size_t i = 0; i < skills.size(); ++i) {
      const int level = SavedState::SkillLevel(store, UpgradeItem::Key(skills[i]->type));
      // The next level costs its own number in steps, 3 steps from level 2, which is the series
      // the harness adds up.
      if (level < UpgradeItem::kMaxLevel) offers.push_back({1, i, (level + 1) * UpgradeItem::kPriceStep});
    }
    // For a place, index is not a position in a list but the number handed to
    // AlertOpenNewScene::scene: 1 for the lake, 2 for the field.
    if (store.GetInt(SavedState::kLakeIsOpen) != 1) offers.push_back({2, 1, AlertOpenNewScene::kPrice});
    if (store.GetInt(SavedState::kFieldIsOpen) != 1) offers.push_back({2, 2, AlertOpenNewScene::kPrice});
    if (offers.empty()) {
      // Everything bought: a fresh game, in one commit.
      store.DeleteAll();
      MenuStartSeeding(store);
      Tell("wipe");
      continue;
    }
    const Offer offer = offers[rng() % offers.size()];
    // The amount is the price plus 0 to 59, so a price of 300 gives 300 to 359 and coins do not
    // run short.
    MoneyManager::SetMoney(store, offer.price + static_cast<int>(rng() % 60));
    Tell("earn");
    // Read after the earning, so the check below measures the purchase alone.
    const int before = store.GetInt(SavedState::kGameMoney);
    if (offer.kind == 0) {
      TonyaItemLargeMarket* item = items[offer.index];
      AlertUpgrageOrBuy* dialog = item->alertBuy.get();
      // Two taps, as a player would make them: the item first, then the dialog's coin button.
      // First purchases and upgrades take the same way.
      item->OnTap({GestureKind::TAP, item->object().Ref(), {}, {}});
      Tap([&](const GestureEvent& e) { dialog->OnTap(e); }, dialog->buy_by_coins_btn);
    } else if (offer.kind == 1) {
      UpgradeItem* skill = skills[offer.index];
      skill->SetUpgrades();
      Tap([&](const GestureEvent& e) { skill->OnTap(e); }, skill->plus);
    } else {
      // The place is a static field and has to be chosen before the dialog opens.
      AlertOpenNewScene::scene = static_cast<int>(offer.index);
      unlock->Open();
      Tap([&](const GestureEvent& e) { unlock->OnTap(e); }, unlock->by_coins_btn);
    }
    // Exactly the price must be gone and nothing left unsaved: 350 coins less 300 leaves 50.
    if (store.GetInt(SavedState::kGameMoney) != before - offer.price || store.HasUnsavedChanges()) {
      std::fprintf(stderr, "market_crash_writer: a purchase of %d did not go through whole\n", offer.price);
      return 4;
    }
    // Told only after the save, so a kill in between leaves a purchase stored but not counted. The
    // harness takes its sums from the store, so they still hold.
    Tell("buy");
    // The dialogs close and switch off before the next one opens.
    Frames(engine, 1.1);
  }
}
