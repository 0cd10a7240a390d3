// One source of truth for the weapons' store names: what a fight uses is sold in the market, with the
// same base damage and the right kind of values, and what the market sells is used in some fight.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "menu/tonya_item_large_market.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {
namespace {

struct FightUse {
  std::string scene;
  std::string type;  // the component that names it
  bool melee = false;
  bool hasDamage = false;
  double damage = 0;
};

// Every component of a fight that names a store item: a field "nameInPP" or "nameInPlayerPrefs".
std::vector<std::pair<std::string, FightUse>> StoreNamesOf(const Scene& scene) {
  std::vector<std::pair<std::string, FightUse>> out;
  scene.ForEachObject([&](SceneObject& o) {
    for (const auto& c : o.components()) {
      const TypeInfo* t = c->type();
      if (!t) continue;
      for (const char* field : {"nameInPP", "nameInPlayerPrefs"}) {
        const FieldInfo* f = t->Field(field);
        if (!f) continue;
        const Json name = f->write(*c);
        if (!name.is_string() || name.get<std::string>().empty()) continue;
        FightUse use{scene.name(), t->name, dynamic_cast<const Punch*>(c.get()) != nullptr};
        if (const FieldInfo* d = t->Field("damage")) {
          use.hasDamage = true;
          use.damage = d->write(*c).get<double>();
        }
        out.push_back({name.get<std::string>(), use});
      }
    }
  });
  return out;
}

// Components a fight carries for thrown items; a fight without any has no thrown items yet.
bool HasThrownWeapons(const Scene& scene) {
  for (const char* type : {"DroppedItems", "WeaponOnScene", "FlyingItems"})
    if (const TypeInfo* t = Types().Find(type); t && scene.FindComponent(*t)) return true;
  return false;
}

TEST(StoreNames, FightsAndTheMarketAgreeOnEveryWeapon) {
  RegisterGame();
  Types().ResetStatics();
  Engine engine;
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.LoadScene("MainMenu", &errors));
  std::map<std::string, const TonyaItemLargeMarket*> sold;
  for (const TonyaItemLargeMarket* item : engine.scene()->FindComponents<TonyaItemLargeMarket>())
    if (!item->isSuper) sold[item->nameInPlayerPrefs] = item;
  // The fights below are built beside the running menu, whose items stay as they are.
  ASSERT_EQ(sold.size(), 13u) << "four melee weapons and three thrown items for each of three places";

  const std::map<WeaponType, std::string> places{{WeaponType::HOUSE, "GameScene"},
                                                 {WeaponType::LAKE, "GameSceneLake"},
                                                 {WeaponType::FIELD, "GameSceneField"}};
  std::set<std::string> used;
  std::set<std::string> fightsWithThrown, fightsShipped;
  for (const char* name : MainMenu::kScenes) {
    if (engine.resources().SceneFile(name).empty()) continue;
    fightsShipped.insert(name);
    std::vector<std::string> e;
    auto fight = LoadSceneByName(engine, name, e);
    ASSERT_NE(fight, nullptr) << name << ": " << (e.empty() ? "" : e.front());
    if (HasThrownWeapons(*fight)) fightsWithThrown.insert(name);
    for (const auto& [key, use] : StoreNamesOf(*fight)) {
      SCOPED_TRACE(std::string(name) + ": " + use.type + " \"" + key + "\"");
      used.insert(key);
      auto it = sold.find(key);
      ASSERT_NE(it, sold.end()) << "used in a fight but not sold in the market";
      const TonyaItemLargeMarket* item = it->second;
      EXPECT_EQ(item->farWeapon, !use.melee);
      // A melee weapon has no flight time; a thrown item has one per level.
      EXPECT_EQ(item->speed.size(), use.melee ? 0u : 4u);
      ASSERT_EQ(item->damages.size(), 4u);
      // A melee weapon hits with its own damage until the market has written one, so that must be the
      // bought weapon's; a thrown item always reads the market's.
      if (use.melee && use.hasDamage) {
        EXPECT_DOUBLE_EQ(use.damage, item->damages[0]);
      }
      // The onion is the one item every fight lays out; the rest belong to one place each.
      if (!use.melee && key != SavedState::kOnion) {
        auto place = places.find(item->weaponType);
        ASSERT_NE(place, places.end()) << "a thrown item belongs to a place";
        EXPECT_EQ(place->second, name) << "sold for another place than the one it lies in";
      }
    }
  }
  ASSERT_TRUE(fightsShipped.count("GameScene"));
  for (const auto& [key, item] : sold) {
    SCOPED_TRACE(key);
    if (used.count(key)) continue;
    // Thrown items wait for their place's fight, and for that fight to carry thrown weapons at all.
    if (item->farWeapon) {
      const std::string& place = places.at(item->weaponType);
      if (!fightsShipped.count(place) || !fightsWithThrown.count(place)) continue;
    }
    ADD_FAILURE() << "sold in the market but used in no fight";
  }
  EXPECT_TRUE(used.count("Broom"));
}

TEST(StoreNames, TheMarketsOwnValuesAreConsistent) {
  RegisterGame();
  Engine engine;
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.LoadScene("MainMenu", &errors));
  std::set<std::string> names;
  for (const TonyaItemLargeMarket* item : engine.scene()->FindComponents<TonyaItemLargeMarket>()) {
    SCOPED_TRACE(item->nameInPlayerPrefs);
    EXPECT_TRUE(names.insert(item->nameInPlayerPrefs).second) << "sold twice";
    if (item->isSuper) continue;
    // Each level is worth more than the last, and a thrown item never gets slower.
    for (size_t i = 1; i < item->damages.size(); ++i) EXPECT_GT(item->damages[i], item->damages[i - 1]);
    for (size_t i = 1; i < item->speed.size(); ++i) EXPECT_LE(item->speed[i], item->speed[i - 1]);
    for (int s : item->speed) EXPECT_GE(s, 1) << "a flight takes at least a second";
    for (size_t i = 1; i < item->pricesForUpgrades.size(); ++i)
      EXPECT_GE(item->pricesForUpgrades[i], item->pricesForUpgrades[i - 1]);
  }
  // The onion is what every store starts with: the market must agree with the seeding.
  for (const TonyaItemLargeMarket* item : engine.scene()->FindComponents<TonyaItemLargeMarket>())
    if (item->nameInPlayerPrefs == "Onion") {
      EXPECT_EQ(item->damages[0], 2);
      EXPECT_EQ(item->speed[0], 1);
      EXPECT_EQ(item->priceInCoins, 0);
    }
}

}  // namespace
}  // namespace zh
