// The whole game, played headless by the bot from an empty store: every costume of every location
// beaten within the cap, nothing out of range on the way, and the balance the timeline shows.
#include "bot/campaign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/engine.h"
#include "platform/resources.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZH_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZH_UNDER_ASAN 1
#endif

namespace zh {
namespace {

bool MenuShipped() { return !Resources(DefaultAssetRoots()).SceneFile("MainMenu").empty(); }

TEST(Campaign, EveryCostumeIsBeatenFromAnEmptyStoreAndTheChecksHold) {
  if (!MenuShipped()) GTEST_SKIP() << "the campaign goes through the menu, which is not shipped";
  CampaignOptions options;
  options.seed = 1;
#ifdef ZH_UNDER_ASAN
  // Many times slower under the sanitizer: an hour of play still runs every check on every write,
  // every object and every scene it goes through.
  options.capHours = 1;
#endif
  CampaignResult r = Campaign(options).Run();
  std::ostringstream timeline;
  Campaign::PrintTimeline(r, timeline);
  std::cout << timeline.str();
  EXPECT_TRUE(r.faults.empty()) << r.faults.size() << " faults, the first: " << r.faults.front();
  ASSERT_FALSE(r.fights.empty());
#ifndef ZH_UNDER_ASAN
  // The sanitizer holds freed memory back on purpose; elsewhere a fight leaves none behind.
  EXPECT_LE(r.MemoryGrowth(), Campaign::kMaxGrowthMb);
  ASSERT_TRUE(r.complete) << r.beaten.size() << " of 9 costumes beaten in " << options.capHours << " h";
  // The balance: fights of a minute or two, a duel the heroine can lose, hours of play in all.
  std::vector<double> lengths;
  int lost = 0;
  for (const FightRecord& f : r.fights) {
    if (f.won || f.lost) lengths.push_back(f.length);
    lost += f.lost;
  }
  std::sort(lengths.begin(), lengths.end());
  double median = lengths[lengths.size() / 2];
  EXPECT_GE(median, 45);
  EXPECT_LE(median, 240);
  EXPECT_GT(lost, 0) << "the heroine never lost a duel";
  EXPECT_GE(r.simulated, 1.5 * 3600);
  EXPECT_LE(r.simulated, 6 * 3600);
#endif
}

}  // namespace
}  // namespace zh
