// The whole game played through headless by the bot, from an empty store until every costume of
// every location is beaten, with the checks a long play must pass and the timeline it leaves.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bot/campaign_checks.h"

namespace zh {

class Bot;
class MainGame;
class Engine;
class Scene;

struct CampaignOptions {
  uint64_t seed = 1;
  std::string storePath;                // "" = a store in memory
  double capHours = 10;                 // simulated hours before it gives up
  std::vector<std::string> assetRoots;  // empty = the built-in data
  std::ostream* log = nullptr;          // each fight's line as it ends
  int screenWidth = 1280, screenHeight = 720;
  bool checkMemory = true;  // off where a sanitizer holds freed memory back on purpose
};

struct FightRecord {
  int location = 0, costume = 0;
  double startedAt = 0;  // simulated seconds since the campaign began
  double length = 0;     // seconds from his first step to the result
  bool won = false, lost = false, duel = false;
  int coinsWon = 0;                 // earned in the fight
  int coinsSpent = 0;               // spent in the menu after it
  std::map<std::string, int> used;  // weapons, items and powers, with how often
  double residentMb = 0;            // the process's resident memory as it began
};

struct CampaignResult {
  bool complete = false;  // all nine costumes beaten
  double simulated = 0;   // seconds
  double cpu = 0;         // seconds the run took
  std::vector<FightRecord> fights;
  std::set<int> beaten;             // location * 3 + costume
  std::vector<std::string> faults;  // what a check found, in order
  int coinsLeft = 0;                // the balance when it ended
  // Coins that buy every weapon and item of the market and all their levels, and every skill to
  // the top, as the menu's price tags say.
  int fullSetPrice = 0;
  double SpeedUp() const { return cpu > 0 ? simulated / cpu : 0; }
  // The largest rise of resident memory from one fight to the next, in MB.
  double MemoryGrowth() const;
};

class Campaign {
 public:
  // Growth of resident memory allowed from one fight to the next.
  static constexpr double kMaxGrowthMb = 5;

  explicit Campaign(CampaignOptions options) : options_(std::move(options)) {}
  CampaignResult Run();

  static void PrintTimeline(const CampaignResult& result, std::ostream& out);
  // The balance the timeline shows: fights, play, coins by place and costume, and for a full set.
  static void PrintBalance(const CampaignResult& result, std::ostream& out);
  static std::string FightLine(size_t number, const FightRecord& f);
  static const char* PlaceName(int location);

 private:
  void Track(Engine& engine);
  void ReadPrices(const Scene& menu);

  CampaignOptions options_;
  CampaignResult result_;
  CampaignChecks checks_;
  // The fight being played, if any.
  bool inFight_ = false;
  bool winShown_ = false, loseShown_ = false;
  // A result was seen: the next fight starts once he has left the screen (a restart, the menu).
  bool ended_ = false;
  int totalAtStart_ = 0;
  double lastObjectCheck_ = 0;
  uint64_t scene_ = ~0ull;
  MainGame* main_ = nullptr;  // the fight's controller, found once per scene
  Bot* bot_ = nullptr;
};

}  // namespace zh
