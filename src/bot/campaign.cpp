/*
 * Plays the game from the main menu without a screen and turns what each frame shows into a list
 * of fights. Run owns the engine and the bot and repeats three steps in order: the bot acts, the
 * engine advances one frame, Track looks at the outcome. Track opens a FightRecord when an
 * opponent comes out and fills in its result when a win or lose dialog appears, while checks_
 * listens to the store and gathers faults and spent coins. The printing functions are static and
 * need only a finished CampaignResult.
 */
#include "bot/campaign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>

#include "bot/bot.h"
#include "bot/scene_reading.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_win.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "menu/tonya_item_large_market.h"
#include "menu/upgrade_item.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace zh {

namespace {

using S = SavedState;

// Three places with three costumes each: the keys location * 3 + costume run from 0 to 8, and the
// run is complete when the beaten set holds this many.
constexpr int kCostumes = 9;
// Objects are looked over this often (game seconds) while a scene runs.
constexpr double kObjectCheckEvery = 1;

// The second number in statm is the resident size in pages, hence the page size factor. A result
// of 0 means not measured, and MemoryGrowth skips such fights.
double ResidentMb() {
#if defined(__linux__)
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (statm >> pages >> resident)
    return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
#endif
  return 0;
}

// Rounds to the nearest second before splitting, so 59.6 prints as 1:00 and 3725.4 as 1:02:05.
std::string HoursMinutes(double seconds) {
  int s = static_cast<int>(seconds + 0.5);
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

}  // namespace

// Compares neighbouring fights, not the first with the last: 100, 103, 101, 105 MB gives 4. The
// result is 0 when memory never rose or was not measured.
double CampaignResult::MemoryGrowth() const {
  double worst = 0;
  for (size_t i = 1; i < fights.size(); ++i)
    if (fights[i].residentMb > 0 && fights[i - 1].residentMb > 0)
      worst = std::max(worst, fights[i].residentMb - fights[i - 1].residentMb);
  return worst;
}

const char* Campaign::PlaceName(int location) {
  static const char* names[] = {"house", "lake", "field"};
  return location >= 0 && location < 3 ? names[location] : "?";
}

void Campaign::Track(Engine& engine) {
  Scene* scene = engine.scene();
  if (!scene) return;
  // scene_ starts at the largest value so that the first scene counts as new too. main_ points
  // into the scene and has to be found again after a switch. A fight cut off here keeps neither
  // won nor lost, and FightLine prints it as "left".
  if (engine.sceneSwitches() != scene_) {
    scene_ = engine.sceneSwitches();
    inFight_ = winShown_ = loseShown_ = ended_ = false;
    checks_.Learn(*scene);
    main_ = scene->FindComponent<MainGame>();
    if (result_.fullSetPrice == 0 && scene->FindComponent<MainMenu>()) ReadPrices(*scene);
  }
  if (engine.time() - lastObjectCheck_ >= kObjectCheckEvery) {
    lastObjectCheck_ = engine.time();
    checks_.CheckObjects(*scene, false);
  }
  MainGame* main = main_;
  if (!main || !main->IsLive()) return;
  bool out = (main->zhovrak && main->zhovrak->object().activeInHierarchy()) ||
             (main->blueZhov && main->blueZhov->activeInHierarchy());
  // Without ended_, an opponent still standing behind the result dialog would open a second record
  // on the next frame.
  if (!out) ended_ = false;
  if (out && !inFight_ && !ended_) {
    inFight_ = true;
    // What the menu took since the last fight was spent after it.
    if (!result_.fights.empty()) result_.fights.back().coinsSpent += checks_.TakeSpent();
    FightRecord f;
    f.location = MainMenu::currentLevel;
    f.costume = Zhovrak::currentRole;
    f.startedAt = result_.simulated;
    f.residentMb = ResidentMb();
    // The fight's winnings are the difference from this total when the result shows: 500 now and
    // 620 then gives 120.
    totalAtStart_ = engine.store().GetInt(S::kTotalMoney);
    result_.fights.push_back(f);
    // The bot counts into this map as it plays, so it must start empty for the copy taken at the
    // result to hold this fight alone.
    bot_->notes().used.clear();
  }
  if (!inFight_) return;
  FightRecord& f = result_.fights.back();
  // Set but never cleared, so a duel that is over before the result still marks the fight.
  if (MainGame::isBlue) f.duel = true;
  bool win = main->alertWin && main->alertWin->object().activeSelf();
  bool lose = main->alertLose && main->alertLose->object().activeSelf();
  // Acts on the frame a dialog appears, not on each frame it stays up; winShown_ and loseShown_
  // hold the previous frame's state.
  if ((win && !winShown_) || (lose && !loseShown_)) {
    f.won = win;
    f.lost = lose;
    f.length = result_.simulated - f.startedAt;
    f.coinsWon = engine.store().GetInt(S::kTotalMoney) - totalAtStart_;
    f.used = bot_->notes().used;
    if (win) result_.beaten.insert(f.location * 3 + f.costume);
    inFight_ = false;
    ended_ = true;
    if (options_.log) *options_.log << FightLine(result_.fights.size(), f) << std::endl;
  }
  winShown_ = win;
  loseShown_ = lose;
}

CampaignResult Campaign::Run() {
  result_ = CampaignResult{};
  // Track reads static fields such as MainMenu::currentLevel, which outlive an engine, so the
  // reset comes before this run's engine is built.
  Types().ResetStatics();
  EngineConfig config;
  config.seed = options_.seed;
  config.storePath = options_.storePath;
  config.assetRoots = options_.assetRoots;
  config.screenWidth = options_.screenWidth;
  config.screenHeight = options_.screenHeight;
  Engine engine(config);
  Bot bot(options_.seed);
  bot_ = &bot;
  // Links are recorded, never opened, in a run with no screen: the share rewards may be taken.
  bot.notes().mayOpenLinks = true;
  checks_ = CampaignChecks{};
  checks_.Watch(engine);
  std::vector<std::string> errors;
  if (!engine.LoadScene("MainMenu", &errors)) {
    for (auto& e : errors) result_.faults.push_back("start: " + e);
    checks_.Stop();
    return result_;
  }
  // The cap is in simulated seconds: 10 hours is 36000, however little CPU time they take.
  const double cap = options_.capHours * 3600;
  const std::clock_t cpu0 = std::clock();
  while (result_.simulated < cap) {
    bot.Step(engine);
    engine.Frame();
    result_.simulated = engine.clock().realTime;
    Track(engine);
    if (static_cast<int>(result_.beaten.size()) == kCostumes) break;
  }
  result_.cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  result_.complete = static_cast<int>(result_.beaten.size()) == kCostumes;
  result_.coinsLeft = engine.store().GetInt(S::kGameMoney);
  // The last fight has no successor to credit it with later menu spending, so that is done here.
  if (!result_.fights.empty()) result_.fights.back().coinsSpent += checks_.TakeSpent();
  // Comes before Stop, since Fault takes its time stamp from the watched engine, and before the
  // faults are copied into the result.
  if (options_.checkMemory && result_.MemoryGrowth() > kMaxGrowthMb)
    checks_.Fault("resident memory grew by " + std::to_string(result_.MemoryGrowth()) +
                  " MB from one fight to the next");
  checks_.Stop();
  result_.faults = checks_.faults();
  bot_ = nullptr;
  return result_;
}

// Adds up the market's items with their upgrades, leaving out those marked isSuper, then every
// level of every skill. A level costs kPriceStep times its number, so with a step of 100 and three
// levels one skill would add 100 + 200 + 300 = 600.
void Campaign::ReadPrices(const Scene& menu) {
  int total = 0;
  for (const TonyaItemLargeMarket* item : menu.FindComponents<TonyaItemLargeMarket>()) {
    if (item->isSuper) continue;
    total += item->priceInCoins;
    for (int price : item->pricesForUpgrades) total += price;
  }
  const size_t skills = menu.FindComponents<UpgradeItem>().size();
  for (int level = 0; level < UpgradeItem::kMaxLevel; ++level)
    total += static_cast<int>(skills) * UpgradeItem::kPriceStep * (level + 1);
  result_.fullSetPrice = total;
}

std::string Campaign::FightLine(size_t number, const FightRecord& f) {
  std::ostringstream line;
  char head[128];
  // The widths match the header line in PrintTimeline; change both together.
  std::snprintf(head, sizeof head, "%4zu  %8s  %-5s  %d  %6s  %-4s %-5s %5d %6d  ", number,
                HoursMinutes(f.startedAt).c_str(), PlaceName(f.location), f.costume,
                HoursMinutes(f.length).c_str(),
                f.won    ? "won"
                : f.lost ? "lost"
                         : "left",
                f.duel ? "duel" : "", f.coinsWon, f.coinsSpent);
  line << head;
  bool first = true;
  for (auto& [what, times] : f.used) {
    line << (first ? "" : " ") << what << "×" << times;
    first = false;
  }
  return line.str();
}

void Campaign::PrintTimeline(const CampaignResult& r, std::ostream& out) {
  out << "   #        at  place  c  length  end  duel  won+ spent-  used\n";
  for (size_t i = 0; i < r.fights.size(); ++i) out << FightLine(i + 1, r.fights[i]) << "\n";
  int wins = 0, losses = 0, duels = 0;
  double play = 0;
  // The flags add as 0 or 1. A fight that was left has neither result and a length of 0, so wins
  // and losses can total less than the fights.
  for (const FightRecord& f : r.fights) {
    wins += f.won;
    losses += f.lost;
    duels += f.duel;
    play += f.length;
  }
  out << "costumes beaten: " << r.beaten.size() << " of " << kCostumes << (r.complete ? " (all)" : "")
      << "\n";
  out << "fights: " << r.fights.size() << " (" << wins << " won, " << losses << " lost, " << duels
      << " with a duel), " << HoursMinutes(play) << " of fighting\n";
  out << "simulated: " << HoursMinutes(r.simulated) << " in " << r.cpu
      << " s of CPU: " << static_cast<long>(r.SpeedUp()) << "x real time\n";
  if (!r.fights.empty())
    out << "resident memory: " << r.fights.front().residentMb << " MB at the first fight, "
        << r.fights.back().residentMb << " MB at the last, largest rise from one fight to the next "
        << r.MemoryGrowth() << " MB\n";
  PrintBalance(r, out);
  for (const std::string& f : r.faults) out << "FAULT " << f << "\n";
}

void Campaign::PrintBalance(const CampaignResult& r, std::ostream& out) {
  struct Sum {
    int fights = 0, won = 0, lost = 0, duels = 0, coins = 0, spent = 0;
    double play = 0, longest = 0;
  };
  // The map's key order sorts the rows by place, then costume. Key 5 splits back into place 1
  // (lake) and costume 2.
  std::map<int, Sum> by;
  Sum all;
  for (const FightRecord& f : r.fights)
    for (Sum* s : {&by[f.location * 3 + f.costume], &all}) {
      s->fights++;
      s->won += f.won;
      s->lost += f.lost;
      s->duels += f.duel;
      s->coins += f.coinsWon;
      s->spent += f.coinsSpent;
      s->play += f.length;
      s->longest = std::max(s->longest, f.length);
    }
  out << "place  c  fights  won  lost  duels    play  longest  coins+  spent-\n";
  auto row = [&](const std::string& head, const Sum& s) {
    char line[160];
    std::snprintf(line, sizeof line, "%-8s %6d %4d %5d %6d %7s %8s %7d %7d\n", head.c_str(), s.fights, s.won,
                  s.lost, s.duels, HoursMinutes(s.play).c_str(), HoursMinutes(s.longest).c_str(), s.coins,
                  s.spent);
    out << line;
  };
  for (auto& [key, s] : by) row(std::string(PlaceName(key / 3)) + " " + std::to_string(key % 3), s);
  row("all", all);
  // What came in besides the fights: the rewards of the menu (sharing, the address, new costumes).
  const int rewards = r.coinsLeft + all.spent - all.coins;
  // Rewards are inferred from the balance: 1000 won, 900 spent and 300 left means 200 came from
  // elsewhere.
  out << "coins: " << all.coins << " won in fights, " << rewards << " from rewards, " << all.spent
      << " spent, " << r.coinsLeft << " left\n";
  // Guards both divisions below. The average includes lost and left fights, and the count rounds
  // up: 1000 coins at 300 a fight takes 4 fights.
  if (r.fullSetPrice > 0 && all.fights > 0 && all.coins > 0) {
    const double perFight = static_cast<double>(all.coins) / all.fights;
    out << "a full set (every weapon and item with all its levels, every skill to the top): "
        << r.fullSetPrice << " coins, " << static_cast<int>(std::ceil(r.fullSetPrice / perFight))
        << " fights at " << static_cast<int>(perFight + 0.5) << " coins a fight\n";
  }
}

}  // namespace zh
