// The bot's campaign, headless, over several seeds: how much faster than real time the whole game
// plays, the resident memory from one fight to the next, and the balance the campaigns show.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/game_types.h"
#include "bench_common.h"
#include "bot/campaign.h"

// Plays one campaign for seed 1 onwards, 3 with --quick and 20 without, and folds its totals and
// fight records into sums, maxima and two sample lists. RegisterGame comes first, since the
// campaigns run the game's own types. The lists are sorted only after the loop, so that front,
// middle and back can serve as least, median and most. A missed target shows in the printed text
// alone: the exit code is 0 either way.
int main(int argc, char** argv) {
  using namespace zh;
  const bool quick = bench::Quick(argc, argv);
  RegisterGame();
  const int seeds = quick ? 3 : 20;
  double simulated = 0, cpu = 0, growth = 0, longest = 0;
  std::vector<double> hours, lengths;
  int fights = 0, lost = 0, duels = 0, complete = 0, coins = 0, spent = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    CampaignOptions options;
    options.seed = static_cast<uint64_t>(seed);
    CampaignResult r = Campaign(options).Run();
    if (seed == 1) {
      std::printf("== campaign, seed 1\n");
      Campaign::PrintTimeline(r, std::cout);
    }
    simulated += r.simulated;
    cpu += r.cpu;
    // Keeps the worst campaign rather than a sum, so one campaign that grows is not averaged away.
    growth = std::max(growth, r.MemoryGrowth());
    hours.push_back(r.simulated / 3600);
    complete += r.complete;
    for (const FightRecord& f : r.fights) {
      fights++;
      lost += f.lost;
      duels += f.duel;
      coins += f.coinsWon;
      spent += f.coinsSpent;
      // A fight that ended neither won nor lost stays out of the median but still counts for
      // longest, which can therefore exceed lengths.back().
      if (f.won || f.lost) lengths.push_back(f.length);
      longest = std::max(longest, f.length);
    }
  }
  std::sort(hours.begin(), hours.end());
  std::sort(lengths.begin(), lengths.end());
  std::printf(
      "== %d seeded campaigns: %d complete, %d fights (%d lost, %d with a duel), %.0f coins won and %.0f "
      "spent a campaign\n",
      seeds, complete, fights, lost, duels, static_cast<double>(coins) / seeds,
      static_cast<double>(spent) / seeds);
  // There is one entry a seed, so front() and back() exist; with 20 seeds the median is index 10,
  // the upper of the two middle values.
  std::printf("   simulated play a campaign: %.2f h fewest, %.2f h median, %.2f h most\n", hours.front(),
              hours[hours.size() / 2], hours.back());
  if (!lengths.empty())
    std::printf("   a fight: %.0f s shortest, %.0f s median, %.0f s longest\n", lengths.front(),
                lengths[lengths.size() / 2], longest);
  bench::Figure("simulated seconds per CPU second", cpu > 0 ? simulated / cpu : 0, "x", 1000, false);
  bench::Figure("resident memory rise, fight to fight", growth, "MB", Campaign::kMaxGrowthMb);
  bench::Figure("campaigns that beat all nine costumes", complete, "", seeds, false);
  return 0;
}
