// The controller of a fight scene: opening fade, start and restart, Zhovrak's life, weapon switch, sounds,
// exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class ShelfSuper;
class AlcoBar;
class Lifebar;
class AlertPause;
class AlertHelp;
class AlertLose;
class AlertWin;
class TextLabel;
class Camera;
class Zhovrak;
class Punch;
class DroppedItems;
class SoundObject;

// One loading picture: the objects shown together while the scene is covered.
struct PreloadObjects {
  std::vector<ObjectRef> objects;
  static void Describe(RecordBuilder<PreloadObjects>& b) { b.Field("objects", &PreloadObjects::objects); }
};

class MainGame : public Component {
 public:
  static void Describe(TypeBuilder<MainGame>& t);

  static inline bool isBlue = false;
  static inline int currentWeapon = 0;

  static constexpr float kMaxLife = 100;
  static constexpr double kPictureFade = 0.5;
  static constexpr double kPicturesOffAt = 5;
  static constexpr double kCoverFadeAt = 6;
  static constexpr double kCoverFade = 1;
  static constexpr double kRestartDelay = 1.5;
  static constexpr double kLoadMenuDelay = 1.5;
  static constexpr double kPickRayLength = 1000;
  // Float sums of hits that should take exactly 100 leave crumbs like 8.6e-06; they are no life.
  static constexpr float kLifeEpsilon = 1e-4f;

  Ref<ShelfSuper> shelf;
  std::vector<PreloadObjects> preloadObjects;
  ObjectRef pixel;
  ObjectRef back;
  ObjectRef blueZhov;
  ObjectRef tired;
  std::string tiredTamsaSFX;
  Ref<AlcoBar> alcoBar;
  Ref<AlertPause> alertPause;
  Ref<AlertHelp> alertHelp;
  Ref<AlertLose> alertLose;
  Ref<AlertWin> alertWin;
  Ref<TextLabel> lifesTitle;
  ObjectRef farWeaponsContainer;
  Ref<Lifebar> lifebar;
  Ref<Lifebar> lifebarTamsa;
  Ref<TextLabel> labelAlcohol;
  Ref<Camera> mainCamera;
  Ref<Zhovrak> zhovrak;
  ObjectRef changeWeapon;
  std::vector<Ref<Punch>> punchTypes;
  std::vector<Ref<DroppedItems>> farWeapons;
  Ref<SoundObject> soundObject;
  ObjectRef objForVoice;
  std::vector<std::string> startVoices1;
  std::vector<std::string> startVoices2;
  std::vector<std::string> startVoices3;
  std::vector<ObjectRef> may_9;
  std::vector<ObjectRef> nov_10;
  float life = kMaxLife;  // state
  int randomValue = 0;    // state

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetLife(float dif);
  void PlaySFX(const std::string& path);
  void PlayVoice(const std::string& path);
  void StartGame();
  void RestartGame();
  void StartFighting();
  void LoadMenu();
  void EndGame();
  void HideBlue();
  void PixelFadeOut();
  void PreloadObjectsOff();
  void PixelOff();
  void LoadScene();
  void Opacity(SceneObject* obj, float from, float to);

  // The weapon-switch button: the next owned melee weapon, wrapping round.
  void SwitchWeapon();
  // Owned (or needs no store name).
  bool IsWeaponAvailable(size_t index) const;
  // Zhovrak's life as the label shows it: up to seven significant digits, no trailing zeros.
  static std::string FormatLife(float value);
  // A fight is on (Zhovrak or his double out) and no dialog is up: what a pause may interrupt.
  bool CanPauseNow() const;
  // A fight is on and Zhovrak can still lose it: melee hits land only then.
  bool FightRunning() const;

 private:
  void OnTap(const GestureEvent& e);
  // Escape or the phone's Back button: pauses a running fight, resumes an open pause.
  void OnBack();
  void ShowAlcohol();
  void PickUpLyingItems();
  void SetCoverAlpha(double a);
  void EnableCameraTilt(bool on);

  uint64_t tapId_ = 0;
};

}  // namespace zh
