// Checks the sounds built from assets/sounds/recipes.txt: every recipe yields a
// playable file that the game finds by its resource path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace zh {
namespace {

namespace fs = std::filesystem;

// Shipped resource paths, in recipe order (working tracks start with "_").
std::vector<std::string> RecipePaths() {
  std::vector<std::string> paths;
  std::ifstream in(std::string(ZH_ASSETS_DIR) + "/sounds/recipes.txt");
  static const std::regex line(R"(^([A-Za-z0-9][A-Za-z0-9_/]*)\s+\S)");
  std::string text;
  std::smatch m;
  while (std::getline(in, text))
    if (std::regex_search(text, m, line)) paths.push_back(m[1]);
  return paths;
}

bool SoundsGenerated() { return fs::is_directory(std::string(ZH_GENERATED_DIR) + "/sounds"); }

TEST(GeneratedSoundsTest, EveryRecipeIsFoundByItsPath) {
  auto paths = RecipePaths();
  ASSERT_FALSE(paths.empty()) << "no recipes read from " << ZH_ASSETS_DIR;
  if (!SoundsGenerated())
    GTEST_SKIP() << "sounds not generated: install sox and espeak-ng (bash scripts/setup.sh)";
  Resources res({ZH_ASSETS_DIR, ZH_GENERATED_DIR});
  for (const auto& p : paths) {
    auto clip = res.Sound(p);
    ASSERT_NE(clip, nullptr) << p;
    EXPECT_GT(clip->length, 0.0) << p;
    EXPECT_EQ(WavLength(clip->file), clip->length) << p;
  }
}

// One-shot sounds keep a clone alive for their whole length, and a voice blocks
// the next one while it plays: lengths must suit their use.
TEST(GeneratedSoundsTest, LengthsSuitTheirUse) {
  if (!SoundsGenerated()) GTEST_SKIP() << "sounds not generated";
  struct Range {
    std::string prefix;
    double min, max;
  };
  const Range ranges[] = {
      {"music/house", 8.0, 16.0}, {"music/menu", 8.0, 20.0}, {"music/lake", 8.0, 20.0},
      {"music/field", 8.0, 16.0}, {"music/", 0.5, 5.0},      {"sfx/steps_", 0.4, 2.0},
      {"sfx/", 0.02, 2.5},        {"voice/hit_", 0.2, 1.5},  {"voice/greet_", 0.8, 4.0},
      {"voice/", 0.2, 3.0},
  };
  for (const auto& p : RecipePaths()) {
    auto len = WavLength(std::string(ZH_GENERATED_DIR) + "/sounds/" + p + ".wav");
    ASSERT_TRUE(len.has_value()) << p;
    bool matched = false;
    for (const auto& r : ranges) {
      if (!p.starts_with(r.prefix)) continue;
      EXPECT_GE(*len, r.min) << p;
      EXPECT_LE(*len, r.max) << p;
      matched = true;
      break;
    }
    EXPECT_TRUE(matched) << p << " is outside music/, sfx/ and voice/";
  }
}

// The list scene data is written from: a path there without a recipe would play nothing.
TEST(GeneratedSoundsTest, ReadmeListsOnlyRealSounds) {
  auto paths = RecipePaths();
  std::set<std::string> known(paths.begin(), paths.end());
  std::ifstream in(std::string(ZH_ASSETS_DIR) + "/sounds/README.md");
  ASSERT_TRUE(in) << "assets/sounds/README.md missing";
  static const std::regex item(R"(^- `([^`]+)`)");
  std::string text;
  std::smatch m;
  std::set<std::string> listed;
  while (std::getline(in, text))
    if (std::regex_search(text, m, item)) listed.insert(m[1]);
  EXPECT_FALSE(listed.empty());
  for (const auto& p : listed) EXPECT_TRUE(known.count(p)) << p << " is listed but has no recipe";
  for (const auto& p : paths) EXPECT_TRUE(listed.count(p)) << p << " has a recipe but is not listed";
}

}  // namespace
}  // namespace zh
