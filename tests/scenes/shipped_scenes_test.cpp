// Every scene the game ships must load clean: types, fields, references and
// the method names written in scene data (the loader checks each against its
// component's registered methods and routines).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/zhovrak.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/sprite.h"
#include "platform/text_field.h"
#include "platform/type_registry.h"
#include "presentation/button.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"
#include "weapons/weapon_on_scene.h"

namespace zh {
namespace {

TEST(ShippedScenes, EveryOneLoadsWithoutErrorsAndRuns) {
  RegisterGame();
  Engine engine;
  auto names = ShippedScenes(engine);
  ASSERT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "Demo"), names.end());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    std::vector<std::string> errors;
    bool loaded = engine.LoadScene(name, &errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(loaded);
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), name);
    for (int i = 0; i < 30; ++i) engine.Frame();
  }
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// A hiding spot names a hide method and a bottle place a drinking scene, never another of
// Zhovrak's methods (an appear method would start him from the wrong end).
TEST(ShippedScenes, PlacesNameMethodsOfTheirOwnFamily) {
  RegisterGame();
  const TypeInfo* type = Types().Find("Zhovrak");
  const auto hides = type->Family(Zhovrak::kHidingFamily)->Column("hide");
  const auto drinks = type->Family(Zhovrak::kDrinkingFamily)->Column("drink");
  Engine engine;
  int named = 0;
  for (const auto& name : ShippedScenes(engine)) {
    SCOPED_TRACE(name);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene(name, &errors));
    for (const Zhovrak* z : engine.scene()->FindComponents<Zhovrak>()) {
      std::vector<const HideSpots*> spots;
      for (const auto& s : z->hideSpots) spots.push_back(&s);
      for (const auto& line : z->hideSpotsForLines)
        for (const auto& s : line.spots) spots.push_back(&s);
      for (const HideSpots* s : spots) {
        if (s->funcToStart.empty()) continue;
        ++named;
        EXPECT_TRUE(Has(hides, s->funcToStart.name)) << s->funcToStart.name;
      }
      for (const auto& set : z->bottlesPlaces)
        for (const auto& place : set.bottlesPlaces) {
          if (place.funcToStart.empty()) continue;
          ++named;
          EXPECT_TRUE(Has(drinks, place.funcToStart.name)) << place.funcToStart.name;
        }
    }
  }
  EXPECT_GT(named, 0) << "no shipped scene names a hiding place or a bottle";
}

// Everything a finger presses gives feedback: a picture with a box collider is a button unless it is a
// weapon (its swing is the feedback), a thrown item (the icon follows the finger, a lying one pops into
// the strip, a flying one is only hit), the power shelf (it slides), a text field, or a blocker that
// covers the screen.
TEST(ShippedScenes, EveryButtonOfEveryScenePressesVisibly) {
  RegisterGame();
  Engine engine;
  int buttons = 0;
  for (const auto& name : ShippedScenes(engine)) {
    SCOPED_TRACE(name);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene(name, &errors));
    engine.scene()->ForEachObject([&](SceneObject& o) {
      auto* box = o.GetComponent<BoxCollider>();
      if (!box || !o.GetComponent<Sprite>() || o.GetComponent<Punch>() || o.GetComponent<TextField>() ||
          o.GetComponent<DroppedItems>() || o.GetComponent<WeaponOnScene>() ||
          o.GetComponent<FlyingItems>() || o.GetComponent<ShelfSuper>())
        return;
      if (box->size.x >= 20 || name == "Demo") return;
      ++buttons;
      EXPECT_NE(o.GetComponent<Button>(), nullptr) << o.Path() << " has no Button";
    });
  }
  EXPECT_GT(buttons, 20);
}

}  // namespace
}  // namespace zh
