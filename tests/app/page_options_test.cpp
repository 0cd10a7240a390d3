// The web page's address options: what is taken, and what the player is told
// when an option is unknown or out of range.
#include "app/page_options.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/resources.h"

namespace zh {
namespace {

TEST(PageOptionsTest, GoodAddressesGiveTheirOptions) {
  Resources res(DefaultAssetRoots());
  PageOptions o;
  std::string problem;
  ASSERT_TRUE(ParsePageOptions("", res, o, problem)) << problem;
  EXPECT_FALSE(o.scene.empty());
  EXPECT_EQ(o.costume, 0);
  // The seed is 2^64 - 1, the largest that fits in 64 bits, so it would be spoilt by a detour
  // through a signed or floating number.
  ASSERT_TRUE(ParsePageOptions("?scene=GameScene&costume=2&seed=18446744073709551615&log=1&store=memory", res,
                               o, problem))
      << problem;
  EXPECT_EQ(o.scene, "GameScene");
  EXPECT_EQ(o.costume, 2);
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_TRUE(o.log);
  EXPECT_TRUE(o.memoryStore);
  // Covers a query without the question mark, %53 as an escaped "S" and an empty part between two
  // ampersands. The same options object is used again, so log has to go from true back to false.
  ASSERT_TRUE(ParsePageOptions("scene=Game%53cene&&log=0", res, o, problem)) << problem;
  EXPECT_EQ(o.scene, "GameScene");
  EXPECT_FALSE(o.log);
}

TEST(PageOptionsTest, BadOptionsAreRefusedWithAMessageNamingThem) {
  Resources res(DefaultAssetRoots());
  // mustSay is a part of the message, so the wording around it may change. Among the cases,
  // 18446744073709551616 is one more than the largest seed, 1e1 is a number but not plain digits,
  // and %2F decodes to a slash, so a path that leads back to a real scene is refused as well.
  struct Case {
    const char* query;
    const char* mustSay;
  } cases[] = {
      {"?speed=3", "«speed»"},
      {"?costume=3", "costume может быть 0, 1 или 2"},
      {"?costume=-1", "costume может быть 0, 1 или 2"},
      {"?costume=1e1", "costume может быть 0, 1 или 2"},
      {"?costume=", "costume может быть 0, 1 или 2"},
      {"?seed=18446744073709551616", "seed"},
      {"?seed=7x", "seed"},
      {"?scene=Nowhere", "Нет такой сцены"},
      {"?scene=..%2Fscenes%2FGameScene", "Нет такой сцены"},
      {"?log=maybe", "log"},
      {"?store=disk", "store=memory"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message from the case before cannot pass for this one.
    PageOptions o;
    std::string problem;
    EXPECT_FALSE(ParsePageOptions(c.query, res, o, problem)) << c.query;
    EXPECT_NE(problem.find(c.mustSay), std::string::npos) << c.query << ": " << problem;
  }
}

}  // namespace
}  // namespace zh
