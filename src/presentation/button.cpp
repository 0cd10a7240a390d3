/*
 * Shows that a button is held, either by growing it or by fading in the highlight object. While
 * enabled it listens for touch-down and touch-up; the press flag links the two, so a release is
 * answered only after an accepted press. Both handlers choose the same branch by scale, and a
 * highlight's alpha is driven through Fade and SetAlpha.
 */
#include "presentation/button.h"

#include "dialogs/touch_target.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

void SetAlpha(const ObjectRef& obj, double a) {
  if (Sprite* s = obj ? obj->GetComponent<Sprite>() : nullptr) s->color = s->color.WithAlpha(a);
}

}  // namespace

void Button::OnEnable() {
  // A button switched off under a finger must come back unpressed, or TouchDown would refuse the
  // next touch.
  press = false;
  // Every button is a button for a finger, whatever the screen.
  FitTouchTarget(object());
  Gestures& g = engine().gestures();
  downId_ = g.Add(
      GestureKind::TOUCH_DOWN, [this](const GestureEvent& e) { TouchDown(e); }, Handle());
  upId_ = g.Add(
      GestureKind::TOUCH_UP, [this](const GestureEvent& e) { TouchUp(e); }, Handle());
}

void Button::OnDisable() {
  Gestures& g = engine().gestures();
  if (downId_) g.Remove(downId_);
  if (upId_) g.Remove(upId_);
  downId_ = upId_ = 0;
}

// Runs on the highlight itself and does nothing when none is set. The callback keeps its own
// reference, which SetAlpha tests again at each step.
void Button::Fade(double from, double to) {
  SceneObject* p = pressed.get();
  if (!p) return;
  TweenArgs args;
  args.time = kFadeTime;
  args.onUpdate = [obj = pressed](double v) { SetAlpha(obj, v); };
  args.owner = Handle();
  scene().tweens().Value(*p, from, to, std::move(args));
}

void Button::TouchDown(const GestureEvent& e) {
  // Touch-down comes every frame a finger is held: one press per touch.
  if (e.Picked() != &object() || press) return;
  press = true;
  if (scale) {
    scene().tweens().ScaleTo(object(), {kPressedScale, kPressedScale, 1}, AXIS_XY,
                             {.time = kScaleTime, .ease = ease::Linear});
    return;
  }
  if (!pressed) return;
  // Alpha goes to zero before the object is switched on, so the highlight does not flash at its
  // old strength.
  SetAlpha(pressed, 0);
  pressed->SetActive(true);
  Fade(0, 1);
}

void Button::TouchUp(const GestureEvent&) {
  // Wherever the finger is lifted, the button it pressed comes back.
  if (!press) return;
  press = false;
  if (scale) {
    scene().tweens().ScaleTo(object(), {1, 1, 1}, AXIS_XY, {.time = kScaleTime, .ease = ease::Linear});
    return;
  }
  Fade(1, 0);
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("scale", &Button::scale)
      .Field("pressed", &Button::pressed)
      .Check([](const Button& b, const Scene&) -> std::string {
        // SetAlpha skips an object without a Sprite silently, so this check is what reports one.
        if (b.scale) return "";
        if (!b.pressed) return "is not set: a button that does not scale shows that picture";
        if (!b.pressed->GetComponent<Sprite>()) return b.pressed->Path() + " has no Sprite to fade in";
        return "";
      })
      .Field("press", &Button::press);
}

}  // namespace zh
