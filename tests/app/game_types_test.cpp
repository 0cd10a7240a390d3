#include "app/game_types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dialogs/alert_base.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "menu/main_menu.h"
#include "platform/type_registry.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"

namespace zh {
namespace {

// A value of the same kind as v that differs from it.
Json Changed(const Json& v) {
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number_integer()) return v.get<int64_t>() + 7;
  if (v.is_number()) return v.get<double>() + 0.5;
  if (v.is_array()) {
    Json out = v;
    if (out.empty()) return out;
    out[0] = Changed(out[0]);
    return out;
  }
  return v;
}

TEST(GameStatics, EveryRegisteredStaticComesBackToItsInitialValue) {
  RegisterGame();
  Types().ResetStatics();
  struct Seen {
    const StaticInfo* info;
    std::string name;
    Json initial;
  };
  std::vector<Seen> all;
  std::set<std::string> names;
  for (const TypeInfo* t : Types().All())
    for (const auto& [name, st] : t->statics) {
      if (!st.reset) continue;
      all.push_back({&st, t->name + "." + name, st.get()});
      names.insert(t->name + "." + name);
    }
  // The values a fight shares across scenes are among them, the small ones too.
  for (const char* must : {"AlcoBar.alcoLevel", "MoneyManager.gameMoney", "AlertBase.fromPause",
                           "FlyingItems.isBankir", "FlyingItems.occuracyOn", "Zhovrak.currentRole",
                           "MainGame.isBlue", "Punch.numberOfPunches", "MainMenu.strengthInds"})
    EXPECT_TRUE(names.count(must)) << must;

  for (const Seen& s : all) {
    std::string error;
    if (s.initial.is_string()) {
      // A constant written by its name: another constant by number.
      for (int i : {1, 2}) {
        if (s.info->get() == s.initial) {
          ASSERT_TRUE(s.info->set(i, error)) << s.name << ": " << error;
        }
      }
    } else {
      ASSERT_TRUE(s.info->set(Changed(s.initial), error)) << s.name << ": " << error;
    }
    ASSERT_NE(s.info->get(), s.initial) << s.name << " did not change";
  }
  Types().ResetStatics();
  for (const Seen& s : all) EXPECT_EQ(s.info->get(), s.initial) << s.name;
}

// The pair below runs in the order written. Under ctest each test gets a process of its own, so
// the test after them runs the two together in one process, the way a whole test binary runs.
class StaticsCarryOver : public ::testing::Test {
 protected:
  void SetUp() override { Types().ResetStatics(); }
};

TEST_F(StaticsCarryOver, AFightLeavesItsStaticsChanged) {
  AlcoBar::alcoLevel = 480;
  MoneyManager::gameMoney = 75;
  AlertBase::fromPause = true;
  FlyingItems::isBankir = true;
  Zhovrak::currentRole = 2;
  Punch::numberOfPunches = 6;
  MainMenu::strengthInds[0] = 9;
}

TEST_F(StaticsCarryOver, TheNextTestReadsTheirInitialValues) {
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 0);
  EXPECT_EQ(MoneyManager::gameMoney, 0);
  EXPECT_FALSE(AlertBase::fromPause);
  EXPECT_FALSE(FlyingItems::isBankir);
  EXPECT_EQ(Zhovrak::currentRole, 0);
  EXPECT_EQ(Punch::numberOfPunches, 3);
  EXPECT_FLOAT_EQ(MainMenu::strengthInds[0], 1.0f);
}

TEST(GameStatics, TheCarryOverPairPassesInOneProcess) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' --gtest_filter='StaticsCarryOver.*' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run " << command << " to see why";
}

}  // namespace
}  // namespace zh
