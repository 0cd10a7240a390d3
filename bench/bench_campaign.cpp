// The bot's campaign, headless: how much faster than real time the whole game plays, and the
// resident memory from one fight to the next.
#include <cstdio>

#include "app/game_types.h"
#include "bench_common.h"
#include "bot/campaign.h"

int main(int argc, char** argv) {
  using namespace zh;
  const bool quick = bench::Quick(argc, argv);
  RegisterGame();
  CampaignOptions options;
  options.seed = 1;
  // The quick run is a slice of the campaign; the full one plays it to the end (or its cap).
  if (quick) options.capHours = 0.5;
  CampaignResult r = Campaign(options).Run();
  std::printf("== campaign, seed 1: %zu fights, %zu of 9 costumes beaten, %.2f simulated hours\n",
              r.fights.size(), r.beaten.size(), r.simulated / 3600);
  bench::Figure("simulated seconds per CPU second", r.SpeedUp(), "x", 1000, false);
  bench::Figure("resident memory rise, fight to fight", r.MemoryGrowth(), "MB", Campaign::kMaxGrowthMb);
  if (!quick) bench::Figure("simulated hours to the end", r.simulated / 3600, "h", 6);
  return 0;
}
