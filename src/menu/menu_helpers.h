// What the menu windows and dialogs share: the slide of one coordinate and the fade of a picture over
// the window time, switching objects that may be left out of a scene, voices, and the purchase steps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace zh::menu {

inline void Show(const ObjectRef& obj, bool on) {
  if (obj) obj->SetActive(on);
}

inline void SetAlpha(const ObjectRef& obj, double a) {
  if (Sprite* s = obj ? obj->GetComponent<Sprite>() : nullptr) s->color = s->color.WithAlpha(a);
}

inline void EnableCollider(const ObjectRef& obj, bool on) {
  if (BoxCollider* box = obj ? obj->GetComponent<BoxCollider>() : nullptr) box->SetEnabled(on);
}

// Moves one local coordinate (AXIS_X or AXIS_Y) of a window part to `to`.
inline void Slide(const ObjectRef& obj, Axes axis, double to, Ease ease = ease::Linear,
                  double time = MainMenu::timeForWindows) {
  SceneObject* o = obj.get();
  if (!o) return;
  Vec3 target = o->localPosition;
  (axis == AXIS_X ? target.x : target.y) = to;
  o->scene().tweens().MoveTo(*o, target, axis, {.time = time, .ease = ease});
}

// Fades a picture's alpha, colour kept.
inline void Fade(const ObjectRef& obj, double from, double to, ComponentRef owner,
                 double time = MainMenu::timeForWindows) {
  SceneObject* o = obj.get();
  if (!o) return;
  o->scene().tweens().Value(
      *o, from, to,
      {.time = time, .onUpdate = [obj](double v) { SetAlpha(obj, v); }, .owner = std::move(owner)});
}

// The earn button while a reward is left to take, else the greyed advert button; true for the latter.
inline bool CheckEarnButtons(const Store& store, const ObjectRef& earn, const ObjectRef& ad,
                             const ObjectRef& adGray) {
  if (store.GetInt(SavedState::kALLShared) == 1 && store.GetInt(SavedState::kIsSubscribed) == 1) {
    Show(adGray, true);
    Show(earn, false);
    return true;
  }
  Show(ad, false);
  Show(earn, true);
  return false;
}

// The first coin purchase of the game, of whatever kind, marks itself once (flushed at once).
inline void MarkFirstPurchase(Store& store) {
  if (store.HasKey(SavedState::kFirstPurchase)) return;
  store.SetInt(SavedState::kFirstPurchase, 1);
  store.Save();
}

// The answer to too few coins: the counter shakes.
inline void ShakeCounter(SceneObject* counter) {
  if (counter) counter->scene().tweens().Shake(*counter, TweenKind::SHAKE_SCALE, {0.2, 0.2, 0}, {.time = 0.5});
}

// A voice line through the object's audio source, when sounds are on.
inline void PlayVoice(const ObjectRef& soundObject, const std::string& path) {
  SceneObject* o = soundObject.get();
  if (!o || path.empty() || !SavedState::SoundsOn(o->engine().store())) return;
  AudioSource* audio = o->GetComponent<AudioSource>();
  if (audio && audio->SetClip(path)) audio->Play();
}

// One line of the list at random; nothing for an empty list.
inline void PlayOneOf(const ObjectRef& soundObject, const std::vector<std::string>& paths) {
  if (paths.empty() || !soundObject) return;
  Random& random = soundObject->engine().random();
  PlayVoice(soundObject, paths[static_cast<size_t>(random.Range(0, static_cast<int>(paths.size())))]);
}

}  // namespace zh::menu
