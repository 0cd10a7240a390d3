// The checks a long play runs under: each catches the fault it is there for, and stays quiet when
// the game does what it should.
#include "bot/campaign_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fight/saved_state.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "weapons/punch.h"

namespace zh {
namespace {

using S = SavedState;

// Pairs an engine with the campaign checks that watch it, so a test can write to the store or age
// a scene and then read the faults gathered. The store is seeded before the watch begins, and the
// destructor stops the checks while the engine is still alive. A bad store write is expected to
// show up straight after the write; an object that lives too long needs frames to pass, then a
// check or a change of scene. Faults stay in the list, so later steps in a test compare its size
// with the earlier count.
struct Checked {
  Engine engine;
  CampaignChecks checks;
  Checked() {
    S::SeedIfFresh(engine.store());
    checks.Watch(engine);
  }
  ~Checked() { checks.Stop(); }
  std::string Faults() const {
    std::string all;
    for (auto& f : checks.faults()) all += f + "\n";
    return all;
  }
};

TEST(CampaignChecks, TheGamesOwnWritesPass) {
  Checked c;
  Store& s = c.engine.store();
  s.SetInt(S::kGameMoney, 250);
  s.SetInt(S::kOpenLevels, 1);
  s.SetInt(S::kOpenLevels, 2);
  s.SetInt(S::kLakeIsOpen, 1);
  s.SetInt(S::kStrength, 5);
  s.SetInt(S::kOpenM9, 1);
  s.DeleteKey(S::kOpenM9);  // a reward taken
  s.SetInt(S::kLoadFromGame, 3);
  // Unlike the count of open levels, this key may fall, here from 3 to 0, without a fault.
  s.SetInt(S::kLoadFromGame, 0);
  // No scene has been learned in this test, so the Onion keys must be known without one.
  s.SetInt("OnionUpgrade", 3);
  s.SetInt("OnionDamage", 7);
  s.SetInt(S::kGameMoney, 0);
  EXPECT_TRUE(c.checks.faults().empty()) << c.Faults();
  // Coins fell from 250 to 0, so 250 was spent; taking the sum clears it and the second call gives
  // 0.
  EXPECT_EQ(c.checks.TakeSpent(), 250);
  EXPECT_EQ(c.checks.TakeSpent(), 0);
}

TEST(CampaignChecks, EachFaultIsCaught) {
  struct Case {
    const char* what;
    void (*write)(Store&);
    const char* says;
  } cases[] = {
      {"coins below zero", [](Store& s) { s.SetInt(S::kGameMoney, -5); }, "outside"},
      {"a skill past its top", [](Store& s) { s.SetInt(S::kSpeed, 6); }, "outside"},
      {"a weapon level past 3", [](Store& s) { s.SetInt("OnionUpgrade", 4); }, "outside"},
      {"a key nobody knows", [](Store& s) { s.SetInt("Onoin", 1); }, "does not know"},
      {"a costume counter going back",
       [](Store& s) {
         s.SetInt(S::kOpenLevels, 2);
         s.SetInt(S::kOpenLevels, 1);
       },
       "went down"},
      {"an unlock deleted",
       [](Store& s) {
         s.SetInt(S::kLakeIsOpen, 1);
         s.DeleteKey(S::kLakeIsOpen);
       },
       "deleted"},
      {"an owned weapon lost", [](Store& s) { s.DeleteKey(S::kOnion); }, "deleted"},
  };
  for (const Case& k : cases) {
    // A fresh engine for each case keeps one case's faults out of the next, so the first fault
    // must come from this case's writes.
    Checked c;
    // Gives the last case a weapon to lose; this write is legal and must add no fault of its own.
    c.engine.store().SetInt(S::kOnion, 1);
    k.write(c.engine.store());
    ASSERT_FALSE(c.checks.faults().empty()) << k.what;
    EXPECT_NE(c.checks.faults().front().find(k.says), std::string::npos) << k.what << ": " << c.Faults();
  }
}

TEST(CampaignChecks, ItemKeysAreKnownByTheStoreNamesTheScenesUse) {
  Checked c;
  Scene& s = c.engine.AdoptScene(std::make_unique<Scene>(c.engine, "Fight"));
  c.checks.Learn(s);
  // No scene names a "Tapok": its keys are unknown until one does.
  c.engine.store().SetInt("TapokUpgrade", 1);
  EXPECT_EQ(c.checks.faults().size(), 1u) << c.Faults();
  // The keys follow nameInPP, not the object's name, and the scene is learned again because this
  // weapon came after the first Learn.
  s.CreateObject("Slipper")->AddComponent<Punch>()->nameInPP = "Tapok";
  c.checks.Learn(s);
  c.engine.store().SetInt("Tapok", 1);
  c.engine.store().SetInt("TapokUpgrade", 2);
  c.engine.store().SetInt("TapokDamage", 9);
  EXPECT_EQ(c.checks.faults().size(), 1u) << c.Faults();
  // The level reached 2 above, so 1 is a step down: the second fault, after the one for the
  // unknown key.
  c.engine.store().SetInt("TapokUpgrade", 1);
  EXPECT_EQ(c.checks.faults().size(), 2u) << "a weapon's level went down unnoticed";
}

TEST(CampaignChecks, AnObjectAScenesMakesMustNotOutliveItsUse) {
  Checked c;
  auto built = std::make_unique<Scene>(c.engine, "Fight");
  // Made before the scene is adopted, so it counts as built with the scene; the clone made
  // afterwards is the one whose age matters.
  SceneObject* tmpl = built->CreateObject("Sound");
  Scene& s = c.engine.AdoptScene(std::move(built));
  SceneObject* clone = s.Clone(*tmpl);
  // At 60 frames a second this ages the clone to nine seconds, and the next run to eleven, so the
  // limit must lie between the two.
  for (int f = 0; f < 60 * 9; ++f) c.engine.Frame();
  c.checks.CheckObjects(s, false);
  EXPECT_TRUE(c.checks.faults().empty()) << "nine seconds is within a thrown item's or a sound's life";
  for (int f = 0; f < 60 * 2; ++f) c.engine.Frame();
  c.checks.CheckObjects(s, false);
  ASSERT_EQ(c.checks.faults().size(), 1u);
  EXPECT_NE(c.checks.faults().front().find("Sound"), std::string::npos);
  // What the scene file built is not counted, however old; one that is gone is not either.
  s.Destroy(clone);
  c.engine.Frame();
  for (int f = 0; f < 60 * 20; ++f) c.engine.Frame();
  c.checks.CheckObjects(s, false);
  EXPECT_EQ(c.checks.faults().size(), 1u) << c.Faults();
}

TEST(CampaignChecks, ALeakIsFoundAsTheSceneIsLeft) {
  Checked c;
  auto built = std::make_unique<Scene>(c.engine, "Fight");
  SceneObject* tmpl = built->CreateObject("Mark");
  Scene& s = c.engine.AdoptScene(std::move(built));
  s.Clone(*tmpl);
  for (int f = 0; f < 60 * 12; ++f) c.engine.Frame();
  // CheckObjects is not called here: adopting the next scene must itself trigger the check on the
  // old one, where the clone has lived twelve seconds.
  c.engine.AdoptScene(std::make_unique<Scene>(c.engine, "Menu"));
  ASSERT_EQ(c.checks.faults().size(), 1u);
  EXPECT_NE(c.checks.faults().front().find("as the scene is left"), std::string::npos) << c.Faults();
}

}  // namespace
}  // namespace zh
