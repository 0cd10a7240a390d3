// Kills market_crash_writer with SIGKILL at random moments, over and over, and checks after each kill
// that the save opens and that every coin spent is accounted for: "TotalMoney" − "GameMoney" equals
// the prices of everything the store says is owned or upgraded.
//
//   market_crash_harness [--kills N] [--seed S] [--writer PATH] [--dir DIR] [--max-seconds T]
//                        [--max-delay-ms D]
// Exit status: 0 all kills done and every check held; 1 a check failed; 2 bad use, set-up failure or
// the time limit came first.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "crash_kill.h"
#include "fight/saved_state.h"
#include "menu/tonya_item_large_market.h"
#include "menu/upgrade_item.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace {

namespace fs = std::filesystem;
using Steady = zh::crash::Clock;
using namespace zh;

using crash::Options;

// What the market, the training yard and the unlock dialog charge, read from the shipped menu.
struct Prices {
  // upgrades[l] is the price of going from level l to l + 1, so a saved level is also the number
  // of upgrades paid for.
  struct Item {
    std::string key;
    int price;
    std::vector<int> upgrades;
  };
  std::vector<Item> items;
  // Written down here, not read from the menu. The writer pays AlertOpenNewScene::kPrice, and the
  // two must agree, or each opened place shows up as a mismatch.
  int placePrice = 1000;

  // Coins the store says were spent.
  long long Spent(const Store& s, std::string& why) const {
    long long spent = 0;
    for (const Item& i : items) {
      const ItemKeys k = SavedState::Item(i.key);
      // The upgrade level of an item that is not owned is neither added nor checked.
      if (s.GetInt(k.owned) != 1) continue;
      const int level = s.GetInt(k.upgrade);
      // The level bounds the index in the loop below, so it is checked first. A level equal to the
      // table's size is fine: the last price read is at level - 1. The -1 tells main to report why
      // instead of comparing sums.
      if (level < 0 || level > static_cast<int>(i.upgrades.size())) {
        why = k.upgrade + " = " + std::to_string(level);
        return -1;
      }
      spent += i.price;
      for (int l = 0; l < level; ++l) spent += i.upgrades[static_cast<size_t>(l)];
    }
    for (UpType t :
         {UpType::SPEED, UpType::STRENGTH, UpType::GUARD, UpType::ENDURANCE, UpType::SUPER_PUNCH}) {
      const long long level = s.GetInt(UpgradeItem::Key(t));
      // Level n costs n steps, so the total is 1 + 2 + ... + level steps: level 3 has cost 6. The
      // long long level keeps the product from overflowing int when the saved value is damaged.
      spent += UpgradeItem::kPriceStep * level * (level + 1) / 2;
    }
    for (const char* place : {SavedState::kLakeIsOpen, SavedState::kFieldIsOpen})
      if (s.GetInt(place) == 1) spent += placePrice;
    return spent;
  }
};

// Copies the prices out of a menu scene in an engine that lives only for this call. Super items
// are left out, as the writer never buys them. A menu that loads but yields no items also counts
// as a failure.
bool ReadPrices(Prices& prices) {
  Engine engine;
  std::vector<std::string> errors;
  if (!engine.LoadScene("MainMenu", &errors)) return false;
  for (const TonyaItemLargeMarket* i : engine.scene()->FindComponents<TonyaItemLargeMarket>())
    if (!i->isSuper) prices.items.push_back({i->nameInPlayerPrefs, i->priceInCoins, i->pricesForUpgrades});
  return !prices.items.empty();
}

// Compares whole lines, so a word the kill cut short, such as "bu", is not counted.
long Count(const std::string& text, const std::string& line) {
  long n = 0;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l))
    if (l == line) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  // Set before Prepare gets opt together with the command line.
  opt.kills = 200;
  opt.maxSeconds = 600;
  opt.maxDelayMs = 400;
  bool ownDir = false;
  std::string path;
  if (!zh::crash::Prepare(argc, argv, "market_crash_writer", &opt, &ownDir, &path)) return 2;
  RegisterGame();
  Prices prices;
  if (!ReadPrices(prices)) {
    std::fprintf(stderr, "market_crash_harness: the menu's market did not load\n");
    return 2;
  }
  std::printf("market crash harness: seed %u, writer %s, store %s, %zu items\n", opt.seed, opt.writer.c_str(),
              path.c_str(), prices.items.size());
  std::fflush(stdout);

  // Each round draws the writer's seed first and the delay second, so one seed repeats the same
  // plan. Where a kill lands in the writer's work still depends on the machine's timing.
  std::mt19937 rng(opt.seed);
  const auto began = Steady::now();
  const auto timeUp = began + std::chrono::duration<double>(opt.maxSeconds);
  long kills = 0, failures = 0, runsWithPurchases = 0, purchases = 0, wipes = 0, beforeOpen = 0;
  long long spentMax = 0;
  // The time limit is looked at only between kills, and ten failed kills end the run early.
  while (kills < opt.kills && Steady::now() < timeUp && failures < 10) {
    int fd = -1;
    // The path stays the same, so each writer goes on from the save the previous kill left behind.
    const pid_t pid = crash::StartWriter(opt.writer, {path, std::to_string(rng())}, &fd);
    if (pid < 0) {
      std::perror("market_crash_harness: starting the writer");
      return 2;
    }
    // The + 1 lets the longest delay be drawn too: 0 to 400 ms by default.
    const long delayMs = static_cast<long>(rng() % (static_cast<unsigned>(opt.maxDelayMs) + 1));
    std::string text;
    const int status = crash::KillAfter(pid, fd, std::chrono::milliseconds(delayMs), &text);
    ++kills;

    std::vector<std::string> problems;
    // The writer loops until killed, so an exit of its own means it gave up. The raw wait status
    // is printed: exit code 4 reads 1024 on Linux.
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      problems.push_back("writer ended by itself, wait status " + std::to_string(status));
    const long bought = Count(text, "buy");
    purchases += bought;
    wipes += Count(text, "wipe");
    if (bought > 0) ++runsWithPurchases;
    if (Count(text, "open") == 0) ++beforeOpen;

    // Cleared first, so that the lines read below belong to this opening. Any of them counts as a
    // problem.
    Log::Clear();
    auto store = Store::Open(path);
    if (!store || !store->Persistent()) {
      problems.push_back("the save did not open as a file store");
    } else {
      for (const auto& line : Log::Lines()) problems.push_back("open logged: " + line);
      // With a total of 5000 and 1200 coins left, the goods must have cost 3800. Coins taken
      // without the goods make the difference too large; goods without payment make it too small.
      const long long total = store->GetInt(SavedState::kTotalMoney),
                      coins = store->GetInt(SavedState::kGameMoney);
      std::string why;
      const long long spent = prices.Spent(*store, why);
      if (spent < 0)
        problems.push_back("a level past its table: " + why);
      else if (total - coins != spent)
        problems.push_back("TotalMoney " + std::to_string(total) + " - GameMoney " + std::to_string(coins) +
                           " = " + std::to_string(total - coins) + ", but what is owned cost " +
                           std::to_string(spent));
      // Needs its own check, because the sums can still agree: total 100, coins -50, goods worth
      // 150.
      if (coins < 0) problems.push_back("GameMoney below 0");
      spentMax = std::max(spentMax, spent);
    }
    // Lets go of the store before the next writer opens the same path.
    store.reset();
    if (!problems.empty()) {
      // Counts failed kills, not problems; one kill can list several.
      ++failures;
      std::printf("FAILED at kill %ld (delay %ld ms):\n", kills, delayMs);
      for (const auto& p : problems) std::printf("  %s\n", p.c_str());
      std::fflush(stdout);
    }
  }
  const double seconds = std::chrono::duration<double>(Steady::now() - began).count();
  std::printf("kills: %ld of %ld asked (seed %u); before the writer had opened the menu: %ld\n", kills,
              opt.kills, opt.seed, beforeOpen);
  std::printf("runs with at least one purchase: %ld; purchases: %ld; fresh games after a full set: %ld\n",
              runsWithPurchases, purchases, wipes);
  std::printf("most coins found spent in one save: %lld\n", spentMax);
  std::printf("failures: %ld\n", failures);
  std::printf("time: %.1f s (%.1f ms per kill)\n", seconds, kills ? seconds * 1000 / kills : 0.0);
  // Comes before the clean-up, so the store of a failed run stays on disk to be looked at.
  if (failures) {
    std::printf("result: FAILED (store kept in %s)\n", opt.dir.c_str());
    return 1;
  }
  std::error_code ec;
  if (ownDir) fs::remove_all(opt.dir, ec);
  // With no failures left at this point, only the time limit can have ended the loop early.
  if (kills < opt.kills) {
    std::printf("result: stopped by the %g s time limit before all kills were done\n", opt.maxSeconds);
    return 2;
  }
  // At least a quarter of the runs must have bought something: of 200 kills, 50 pass and 49 do
  // not.
  if (runsWithPurchases * 4 < kills) {
    std::printf("result: too few runs bought anything for the kills to prove much\n");
    return 1;
  }
  std::printf("result: ok\n");
  return 0;
}
