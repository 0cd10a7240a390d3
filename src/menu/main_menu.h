// The menu scene's controller; for now the process-wide menu state the fights read, and the menu-start store
// work.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace zh {

class Engine;
class Store;

class MainMenu : public Component {
 public:
  static void Describe(TypeBuilder<MainMenu>& t);

  static inline int currentLevel = 0;  // 0 house, 1 lake, 2 field
  static inline int currentWindow = 0;
  static inline float timeForWindows = 0.3f;
  static inline int coinsCount = 0;
  // Melee tuning by skill level 0..5.
  static inline std::vector<float> delaysForRest{3.0f, 2.0f, 2.0f, 1.5f, 1.5f, 1.5f};
  static inline std::vector<int> numbersOfPunches{3, 3, 4, 4, 5, 6};
  static inline std::vector<float> strengthInds{1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
  static inline std::vector<float> timesForPunches{0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f};
};

// Menu start, store part: the onion is always owned, and a store never seeded gets the first-run
// values (flushed).
void MenuStartSeeding(Store& store);

// The heroine's skill levels into the melee tuning values of Punch; a level outside the tables
// (a damaged save) uses the nearest table entry and is not written back.
void SetValues(const Store& store);

// What the menu start does to the store and the statics before any fight, for a fight scene started
// straight from the command line: seeding, skill levels, the lake unlock rule, the purse. Sets the
// costume (clamped to 0..2) and the location that sceneName belongs to; the caller loads the scene.
void PrepareDirectFight(Engine& engine, int costume, const std::string& sceneName = "GameScene");

// The location index of a fight scene name (0 house, 1 lake, 2 field), -1 for any other.
int LevelOfScene(const std::string& sceneName);

}  // namespace zh
