// The whole game, played headless by the bot from an empty store: every costume of every location
// beaten within the cap, nothing out of range on the way, and the balance the timeline shows.
#include "bot/campaign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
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

CampaignResult Play(uint64_t seed, int width = 1280, int height = 720) {
  CampaignOptions options;
  options.seed = seed;
  options.screenWidth = width;
  options.screenHeight = height;
#ifdef ZH_UNDER_ASAN
  // The sanitizer holds freed memory back on purpose.
  options.checkMemory = false;
#endif
  // The whole game takes the bot a quarter of an hour of play; more than an hour is a bot or a game
  // gone round in circles.
  options.capHours = 1;
  return Campaign(options).Run();
}

void ExpectSound(const CampaignResult& r) {
  EXPECT_TRUE(r.faults.empty()) << r.faults.size() << " faults, the first: " << r.faults.front();
  ASSERT_FALSE(r.fights.empty());
  ASSERT_TRUE(r.complete) << r.beaten.size() << " of 9 costumes beaten";
  // Fights of a minute or two, none past four.
  std::vector<double> lengths;
  for (const FightRecord& f : r.fights)
    if (f.won || f.lost) lengths.push_back(f.length);
  std::sort(lengths.begin(), lengths.end());
  ASSERT_FALSE(lengths.empty());
  EXPECT_GE(lengths[lengths.size() / 2], 45);
  EXPECT_LE(lengths.back(), 240);
}

TEST(Campaign, EveryCostumeIsBeatenFromAnEmptyStoreAndTheChecksHold) {
  if (!MenuShipped()) GTEST_SKIP() << "the campaign goes through the menu, which is not shipped";
  struct Case {
    uint64_t seed;
    int width, height;  // the bot finds its way on every screen shape
  };
#if defined(ZH_UNDER_ASAN) || defined(__EMSCRIPTEN__)
  // Many times slower there: one whole campaign still runs every check.
  const Case cases[] = {{1, 1280, 720}};
#else
  const Case cases[] = {{1, 1280, 720}, {2, 1280, 720}, {3, 1280, 720}, {2, 1024, 768}, {3, 2400, 1080}};
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    CampaignResult r = Play(c.seed, c.width, c.height);
    if (c.seed == 1) {
      std::ostringstream timeline;
      Campaign::PrintTimeline(r, timeline);
      std::cout << timeline.str();
    }
    ExpectSound(r);
    // Every costume once, in order: a win opens the next, and the bot goes on from there.
    int won = 0;
    for (const FightRecord& f : r.fights) won += f.won;
    EXPECT_EQ(won, 9);
    EXPECT_GT(r.fullSetPrice, 0);
  }
}

// The duel is where the heroine can lose: a few campaigns in, one does, and the costume lost is
// fought again (or after shopping) until it is won, and the campaign goes on.
TEST(Campaign, ALostDuelIsFoughtAgainAndWon) {
  if (!MenuShipped()) GTEST_SKIP() << "the campaign goes through the menu, which is not shipped";
#if defined(ZH_UNDER_ASAN) || defined(__EMSCRIPTEN__)
  GTEST_SKIP()
      << "several campaigns are slow under the sanitizer and in wasm; the test above runs the same code";
#endif
  constexpr uint64_t kSeeds = 12;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    CampaignResult r = Play(seed);
    auto lost = std::find_if(r.fights.begin(), r.fights.end(), [](const FightRecord& f) { return f.lost; });
    if (lost == r.fights.end()) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSound(r);
    EXPECT_TRUE(lost->duel);
    auto again = std::find_if(lost + 1, r.fights.end(), [&](const FightRecord& f) {
      return f.won && f.location == lost->location && f.costume == lost->costume;
    });
    EXPECT_NE(again, r.fights.end()) << "the costume lost was never won";
    return;
  }
  FAIL() << "the heroine won every duel of " << kSeeds << " campaigns";
}

}  // namespace
}  // namespace zh
