#include "menu/main_menu.h"

#include <algorithm>

#include "dialogs/alert_open_new_scene.h"
#include "dialogs/alert_rate_us.h"
#include "dialogs/social_share.h"
#include "enemy/zhovrak.h"
#include "fight/blue_zhovrak.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/baba_tonya_window.h"
#include "menu/levels_window.h"
#include "menu/main_window.h"
#include "menu/markets_window.h"
#include "menu/menu_helpers.h"
#include "menu/tonya_market_large.h"
#include "menu/upgrades_window.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {

void MainMenu::OnEnable() {
  currentWindow = 0;
  leaving_ = false;
  slideEnds_ = -1;
  menu::EnableCollider(play, false);
  Store& store = engine().store();
  MenuStartSeeding(store);
  SetValues();
  if (store.GetInt(SavedState::kOpenLevels) == 2) {
    store.SetInt(SavedState::kLakeIsOpen, 1);
    store.Save();
  }
  if (auto* music = object().GetComponent<AudioSource>()) music->SetEnabled(SavedState::MusicOn(store));
  MoneyManager::GetMoney(store);
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
  menu::SetAlpha(pixel, 1);
  menu::Show(pixel, true);
  Fade(1, 0);
  store.SetInt(SavedState::kLoadFromScene, 0);
  store.Save();
  Invoke(&MainMenu::PixelOff, kFade);
}

void MainMenu::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void MainMenu::Fade(double from, double to) { menu::Fade(pixel, from, to, Handle(), kFade); }

void MainMenu::SetValues() { zh::SetValues(engine().store()); }

void MainMenu::PixelOff() {
  menu::Show(pixel, false);
  Store& store = engine().store();
  const int from = store.GetInt(SavedState::kLoadFromGame);
  if (from >= 1 && from <= SavedState::kMaxLoadFromGame) {
    // The window a fight asks for opens without the map, and the levels window does not show the
    // back button by itself: without this the player could only pick a costume or quit.
    menu::Show(generalBack, true);
    if (MainWindow* w = mainWindow.get()) w->Hide();
  } else {
    menu::EnableCollider(play, true);
  }
  if (store.HasKey(SavedState::kIsRated)) return;
  if (store.GetInt(SavedState::kJustCounter) != kRateEvery - 1) {
    store.SetInt(SavedState::kJustCounter, store.GetInt(SavedState::kJustCounter) + 1);
    return;
  }
  store.SetInt(SavedState::kJustCounter, 0);
  store.Save();
  if (AlertRateUs* rate = alertRateUs.get()) rate->Open();
}

void MainMenu::OnBack() { menu::EnableCollider(generalBack, true); }

bool MainMenu::LocationShipped(int level) const {
  return level >= 0 && level < 3 && !engine().resources().SceneFile(kScenes[level]).empty();
}

void MainMenu::LoadGame() {
  if (!LocationShipped(currentLevel)) {
    // Nothing to go to: say so and give the menu back rather than sit behind a black curtain.
    Log::Write("*** MainMenu: no fight scene for location " + std::to_string(currentLevel));
    leaving_ = false;
    Fade(1, 0);
    Invoke(&MainMenu::PixelOff, kFade);
    return;
  }
  engine().RequestScene(kScenes[currentLevel]);
}

bool MainMenu::Sliding() const { return engine().time() < slideEnds_; }

void MainMenu::BeginSlide() { slideEnds_ = engine().time() + timeForWindows; }

void MainMenu::StartFight(int costume) {
  // The first sheet chosen is the fight; more taps while the curtain falls change nothing.
  if (leaving_) return;
  leaving_ = true;
  menu::SetAlpha(pixel, 0);
  menu::Show(pixel, true);
  Fade(0, 1);
  Zhovrak::currentRole = costume;
  Invoke(&MainMenu::LoadGame, kLoadDelay);
}

void MainMenu::TapLocation(int level, const char* openKey, int unlockScene) {
  if (!LocationShipped(level)) {
    Log::Once("menu:soon:" + std::to_string(level),
              "MainMenu: location " + std::to_string(level) + " is not in this build yet");
    return;
  }
  if (engine().store().GetInt(openKey) == 1) {
    currentLevel = level;
    if (MarketsWindow* w = marketsWindow.get()) w->Hide(0);
    return;
  }
  AlertOpenNewScene::scene = unlockScene;
  if (AlertOpenNewScene* unlock = alertOpenScene.get()) unlock->Open();
}

void MainMenu::OnTap(const GestureEvent& e) {
  SceneObject* picked = e.Picked();
  auto is = [picked](const ObjectRef& o) { return picked && o && picked == o.get(); };
  struct Link {
    const ObjectRef* button;
    const std::string* setting;
  };
  for (const Link& l : {Link{&ok_but, &ok_link}, Link{&vk_but, &vk_link}, Link{&site_but, &site_link},
                        Link{&tel_but, &tel_link}})
    if (is(*l.button)) engine().OpenUrl(SocialShare::Setting(*l.setting));
  // Between windows, and once a fight is chosen, the taps that move on wait or are dropped.
  if (leaving_ || Sliding()) return;
  if (is(play))
    if (MainWindow* w = mainWindow.get()) w->Hide();
  MarketsWindow* map = marketsWindow.get();
  if (is(zhova_house) && map) {
    currentLevel = 0;
    map->Hide(0);
  }
  if (is(tonya_house) && map) map->Hide(1);
  if (is(yoga_house) && map) map->Hide(2);
  if (is(generalBack)) {
    menu::EnableCollider(generalBack, false);
    Invoke(&MainMenu::OnBack, kBackGuard);
    switch (currentWindow) {
      case 1:
        if (map) map->Hide(3);
        break;
      case 2:
        if (LevelsWindow* w = levelsWindow.get()) w->Hide();
        break;
      case 3:
        if (TonyaMarketLarge* w = tonyaLargeWindow.get()) w->Hide();
        break;
      case 4:
        if (UpgradesWindow* w = upgradesWindow.get()) w->Hide();
        break;
      default:
        break;
    }
  }
  const ObjectRef* sheets[] = {&m8, &m9, &o10};
  for (int c = 0; c < 3; ++c)
    if (is(*sheets[c])) StartFight(c);
  if (is(field_soon)) TapLocation(2, SavedState::kFieldIsOpen, 2);
  if (is(lake_soon)) TapLocation(1, SavedState::kLakeIsOpen, 1);
}

void MenuStartSeeding(Store& store) {
  store.SetInt(SavedState::kOnion, 1);
  SavedState::SeedIfFresh(store);
}

namespace {

constexpr float kGuardPerLevel = 0.1f;
constexpr float kSuperPunchPerLevel = 0.05f;

// The tables are statics a script may resize; never index past what they hold.
template <class T>
T Entry(const std::vector<T>& table, int level, T fallback) {
  if (table.empty()) return fallback;
  return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}

std::string LinkFault(const std::string& key) {
  return Settings::IsLink(key) ? "" : "no link setting \"" + key + "\"";
}

}  // namespace

void SetValues(const Store& store) {
  int endurance = SavedState::SkillLevel(store, SavedState::kEndurance);
  int strength = SavedState::SkillLevel(store, SavedState::kStrength);
  int speed = SavedState::SkillLevel(store, SavedState::kSpeed);
  Punch::delayForRest = Entry(MainMenu::delaysForRest, endurance, Punch::delayForRest);
  Punch::numberOfPunches = Entry(MainMenu::numbersOfPunches, endurance, Punch::numberOfPunches);
  Punch::strengthInd = Entry(MainMenu::strengthInds, strength, Punch::strengthInd);
  Punch::timeForPunch = Entry(MainMenu::timesForPunches, speed, Punch::timeForPunch);
  // Each guard level takes 10 % off the double's blows, each super punch level adds 5 % of double hits.
  Punch::superPunchChance =
      kSuperPunchPerLevel * static_cast<float>(SavedState::SkillLevel(store, SavedState::kSuperPunch));
  BlueZhovrak::guardFactor =
      1 - kGuardPerLevel * static_cast<float>(SavedState::SkillLevel(store, SavedState::kGuard));
  MainMenu::coinsCount = store.GetInt(SavedState::kCoinsCount, 0);
}

int LevelOfScene(const std::string& sceneName) {
  for (int level = 0; level < 3; ++level)
    if (sceneName == MainMenu::kScenes[level]) return level;
  return -1;
}

void PrepareDirectFight(Engine& engine, int costume, const std::string& sceneName) {
  Store& store = engine.store();
  MenuStartSeeding(store);
  SetValues(store);
  if (SavedState::CostumesBeaten(store, SavedState::kOpenLevels) == 2) {
    store.SetInt(SavedState::kLakeIsOpen, 1);
    store.Save();
  }
  MoneyManager::GetMoney(store);
  store.SetInt(SavedState::kLoadFromScene, 0);
  store.Save();
  MainMenu::currentWindow = 0;
  int level = LevelOfScene(sceneName);
  if (level >= 0) MainMenu::currentLevel = level;
  int role = std::clamp(costume, 0, SavedState::kMaxCostume);
  if (role != costume)
    Log::Write("*** costume " + std::to_string(costume) + " is not 0..2, using " + std::to_string(role));
  Zhovrak::currentRole = role;
}

void MainMenu::Describe(TypeBuilder<MainMenu>& t) {
  // The windows and dialogs the menu moves between; without one a tap leads nowhere.
  t.Required("marketsWindow", &MainMenu::marketsWindow)
      .Required("mainWindow", &MainMenu::mainWindow)
      .Required("upgradesWindow", &MainMenu::upgradesWindow)
      .Field("tonyaWindow", &MainMenu::tonyaWindow)
      .Required("tonyaLargeWindow", &MainMenu::tonyaLargeWindow)
      .Required("levelsWindow", &MainMenu::levelsWindow)
      .Required("alertOpenScene", &MainMenu::alertOpenScene)
      .Required("alertRateUs", &MainMenu::alertRateUs)
      .Field("zhova_house", &MainMenu::zhova_house)
      .Field("tonya_house", &MainMenu::tonya_house)
      .Field("yoga_house", &MainMenu::yoga_house)
      .Field("field_soon", &MainMenu::field_soon)
      .Field("lake_soon", &MainMenu::lake_soon)
      .Required("generalBack", &MainMenu::generalBack)
      .Required("play", &MainMenu::play)
      .Field("m8", &MainMenu::m8)
      .Field("m9", &MainMenu::m9)
      .Field("o10", &MainMenu::o10)
      .Field("ok_but", &MainMenu::ok_but)
      .Field("vk_but", &MainMenu::vk_but)
      .Field("site_but", &MainMenu::site_but)
      .Field("tel_but", &MainMenu::tel_but)
      .Field("ok_link", &MainMenu::ok_link)
      .Check([](const MainMenu& m, const Scene&) { return LinkFault(m.ok_link); })
      .Field("vk_link", &MainMenu::vk_link)
      .Check([](const MainMenu& m, const Scene&) { return LinkFault(m.vk_link); })
      .Field("site_link", &MainMenu::site_link)
      .Check([](const MainMenu& m, const Scene&) { return LinkFault(m.site_link); })
      .Field("tel_link", &MainMenu::tel_link)
      .Check([](const MainMenu& m, const Scene&) { return LinkFault(m.tel_link); })
      .Required("pixel", &MainMenu::pixel)
      .Method("SetValues", &MainMenu::SetValues)
      .Method("PixelOff", &MainMenu::PixelOff)
      .Method("OnBack", &MainMenu::OnBack)
      .Method("LoadGame", &MainMenu::LoadGame)
      .Static("currentLevel", &MainMenu::currentLevel)
      .Static("currentWindow", &MainMenu::currentWindow)
      .Static("timeForWindows", &MainMenu::timeForWindows)
      .Static("coinsCount", &MainMenu::coinsCount)
      .Static("delaysForRest", &MainMenu::delaysForRest)
      .Static("numbersOfPunches", &MainMenu::numbersOfPunches)
      .Static("strengthInds", &MainMenu::strengthInds)
      .Static("timesForPunches", &MainMenu::timesForPunches);
}

}  // namespace zh
