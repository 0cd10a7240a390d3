/*
 * Shows an item only if it is a default one or marked as bought in the store, and keeps it pulsing
 * by having StartAnimation book its own next run until OnDisable cancels it.
 */
#include "weapons/weapon_on_scene.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

void WeaponOnScene::OnEnable() {
  // A key that is absent reads as 0, so it counts as not bought; just the value 1 shows the item.
  if (!isDefault && engine().store().GetInt(nameInPlayerPrefs, 0) != 1) {
    // Not bought: it does not lie here, and a hidden item needs no pulse.
    object().SetActive(false);
    return;
  }
  StartAnimation();
}

// Breaks the chain of pulses, which would otherwise go on for a hidden item.
void WeaponOnScene::OnDisable() { CancelInvoke(&WeaponOnScene::StartAnimation); }

void WeaponOnScene::StartAnimation() {
  Tweens& tw = scene().tweens();
  tw.ScaleTo(object(), {1.1, 1.1, 1}, AXIS_XY, {.time = kSwell, .ease = ease::OutExpo});
  // The delay starts the settling as the swelling ends. Both take 0.1 + 1 = 1.1 s, well under the
  // shortest pause of 5, so pulses do not overlap.
  tw.ScaleTo(object(), {1, 1, 1}, AXIS_XY, {.time = kSettle, .delay = kSwell, .ease = ease::OutElastic});
  Invoke(&WeaponOnScene::StartAnimation, engine().random().Range(kMinPause, kMaxPause + 1));
}

void WeaponOnScene::Describe(TypeBuilder<WeaponOnScene>& t) {
  t.Field("isDefault", &WeaponOnScene::isDefault)
      .Field("nameInPlayerPrefs", &WeaponOnScene::nameInPlayerPrefs)
      .Method("StartAnimation", &WeaponOnScene::StartAnimation);
}

}  // namespace zh
