/*
 * Slides a dialog in and out over a dimmed overlay and passes screen taps to the derived dialog
 * while it is enabled. Open activates the object first, so OnEnable can change the time scale
 * before the slide and fade are timed. Close runs both backwards and queues OffAll, which does the
 * actual switching off. Durations are multiplied by the time scale, so they last the same real
 * time in a frozen fight as in a running one.
 */
#include "dialogs/alert_base.h"

#include <utility>

#include "dialogs/touch_target.h"
#include "fight/main_game.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

void SetAlpha(const ObjectRef& obj, double a) {
  SceneObject* o = obj.get();
  Sprite* sprite = o ? o->GetComponent<Sprite>() : nullptr;
  if (sprite) sprite->color = sprite->color.WithAlpha(a);
}

TweenArgs Slide(double time, Ease ease) {
  TweenArgs args;
  args.time = time;
  args.ease = ease;
  args.world = true;
  return args;
}

}  // namespace

// A derived dialog that overrides this has to call it, or it gets neither taps nor enlarged
// buttons.
void AlertBase::OnEnable() {
  // Every collider in a dialog is a button; a finger must be able to find it on a small screen.
  for (BoxCollider* box : object().GetComponentsInChildren<BoxCollider>()) FitTouchTarget(box->object());
  RegisterTap();
}

void AlertBase::OnDisable() { RemoveTap(); }

// Drops an earlier subscription first, so calling this twice still leaves one handler and a tap is
// not delivered twice. A tapId_ of 0 means not subscribed.
void AlertBase::RegisterTap() {
  RemoveTap();
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
}

void AlertBase::RemoveTap() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

// The test of button matters: a tap that picked nothing would otherwise equal an unset button,
// null against null.
bool AlertBase::Is(const GestureEvent& e, const ObjectRef& button) {
  return button && e.Picked() == button.get();
}

void AlertBase::Show(const ObjectRef& obj, bool on) {
  if (obj) obj->SetActive(on);
}

void AlertBase::FadeOverlay(double from, double to) {
  SceneObject* overlay = pixel.get();
  if (!overlay) {
    Log::Once("alert:pixel:" + object().name, "*** " + object().name + ": no overlay");
    return;
  }
  // Read after the dialog's own activation, which may have just frozen the game.
  const double time = kSlideTime * engine().timeScale();
  TweenArgs args;
  args.time = time;
  args.onUpdate = [p = pixel](double v) { SetAlpha(p, v); };
  args.owner = Handle();
  scene().tweens().Value(*overlay, from, to, std::move(args));
}

void AlertBase::Open() {
  closing_ = false;
  object().SetActive(true);
  if (pixel) {
    SetAlpha(pixel, 0);
    pixel->SetActive(true);
  }
  FadeOverlay(0, kOverlayAlpha);
  Vec3 to = object().Position();
  to.y = showY;
  scene().tweens().MoveTo(object(), to, AXIS_Y, Slide(kSlideTime * engine().timeScale(), ease::OutBack));
}

void AlertBase::Close() {
  // Set before the slide, so IsShown turns false at once although the object stays active until
  // OffAll.
  closing_ = true;
  FadeOverlay(kOverlayAlpha, 0);
  Vec3 to = object().Position();
  to.y = hideY;
  const double scale = engine().timeScale();
  scene().tweens().MoveTo(object(), to, AXIS_Y, Slide(kSlideTime * scale, ease::InBack));
  // One real second, whatever the scale; left pending even if the dialog is opened again.
  Invoke(&AlertBase::OffAll, scale);
}

void AlertBase::OffAll() {
  if (pixel) pixel->SetActive(false);
  object().SetActive(false);
  closing_ = false;
}

bool AlertBase::IsShown() const { return object().activeSelf() && !closing_; }

void AlertBase::LoadMainMenu() {
  // The scale is put back to 1 before loading, so the menu does not inherit a frozen clock from a
  // pause.
  engine().SetTimeScale(1);
  if (MainGame* game = main.get())
    game->LoadMenu();
  else
    Log::Write("*** " + object().name + ": LoadMainMenu without a fight controller");
}

void AlertBase::Restart() {
  if (MainGame* game = main.get())
    game->RestartGame();
  else
    Log::Write("*** " + object().name + ": Restart without a fight controller");
}

void AlertBase::Describe(TypeBuilder<AlertBase>& t) {
  t.Field("main", &AlertBase::main)
      .Field("pixel", &AlertBase::pixel)
      .Field("hideY", &AlertBase::hideY)
      .Field("showY", &AlertBase::showY)
      .Method("Open", &AlertBase::Open)
      .Method("Close", &AlertBase::Close)
      .Method("OffAll", &AlertBase::OffAll)
      .Method("LoadMainMenu", &AlertBase::LoadMainMenu)
      .Method("Restart", &AlertBase::Restart)
      .Static("fromPause", &AlertBase::fromPause);
}

}  // namespace zh
