// The menu scene's controller: the menu start (seeding, skill levels, fade-in, the rate prompt),
// the taps that move between windows or leave the menu, and the process-wide menu state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class Engine;
class Store;
class MarketsWindow;
class MainWindow;
class UpgradesWindow;
class BabaTonyaWindow;
class TonyaMarketLarge;
class LevelsWindow;
class AlertOpenNewScene;
class AlertRateUs;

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

  static constexpr double kFade = 1;         // the curtain, both ways
  static constexpr double kLoadDelay = 1.2;  // from a costume tap to the fight scene
  static constexpr double kBackGuard = 2;    // the back button takes one tap in this time
  static constexpr int kRateEvery = 3;       // menu starts between two rate prompts
  static constexpr const char* kScenes[3] = {"GameScene", "GameSceneLake", "GameSceneField"};

  Ref<MarketsWindow> marketsWindow;
  Ref<MainWindow> mainWindow;
  Ref<UpgradesWindow> upgradesWindow;
  Ref<BabaTonyaWindow> tonyaWindow;
  Ref<TonyaMarketLarge> tonyaLargeWindow;
  Ref<LevelsWindow> levelsWindow;
  Ref<AlertOpenNewScene> alertOpenScene;
  Ref<AlertRateUs> alertRateUs;
  ObjectRef zhova_house;
  ObjectRef tonya_house;
  ObjectRef yoga_house;
  ObjectRef field_soon;
  ObjectRef lake_soon;
  ObjectRef generalBack;
  ObjectRef play;
  ObjectRef m8, m9, o10;
  ObjectRef ok_but, vk_but, site_but, tel_but;
  // The settings the four outside buttons open.
  std::string ok_link = "okPage";
  std::string vk_link = "vkPage";
  std::string site_link = "sitePage";
  std::string tel_link = "facebookPage";
  ObjectRef pixel;

  void OnEnable() override;
  void OnDisable() override;

  void SetValues();
  void PixelOff();
  void OnBack();
  void LoadGame();
  void OnTap(const GestureEvent& e);

  // A window is on its way out and the next one not yet in: taps that move between windows wait.
  bool Sliding() const;
  // Called by whoever starts a window's slide-out.
  void BeginSlide();
  // The fight scene of a location is shipped with this build.
  bool LocationShipped(int level) const;

 private:
  void Fade(double from, double to);
  void StartFight(int costume);
  void TapLocation(int level, const char* openKey, int unlockScene);

  uint64_t tapId_ = 0;
  double slideEnds_ = -1;
  bool leaving_ = false;  // a costume was chosen: the fight is on its way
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
