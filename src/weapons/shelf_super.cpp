/*
 * Slides a shelf of super weapons in and out at a tap and keeps the other weapons from being
 * touched while it is open. The open flag changes as soon as the slide starts, and the slide's end
 * reads it to decide whether the powers are hidden. Each slide aims at a closed place worked out
 * afresh, from the camera's left edge or from the position first recorded.
 */
#include "weapons/shelf_super.h"

#include "fight/main_game.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/type_registry.h"
#include "weapons/dropped_items.h"
#include "weapons/punch.h"
#include "weapons/super_weapon.h"

namespace zh {

void ShelfSuper::OnEnable() {
  // Recorded on the first enable only: later ones may find the shelf halfway through a slide.
  if (!placed_) {
    placed_ = true;
    closedX_ = object().localPosition.x;
  }
  // Hidden in the duel whatever it was doing: it comes back closed, at its place.
  scene().tweens().StopAll(object());
  // Set after the tweens are stopped, or a running slide would move the shelf away again.
  object().localPosition.x = ClosedX();
  isOpen = false;
  ShowPowers(false);
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
}

void ShelfSuper::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void ShelfSuper::OnTap(const GestureEvent& e) {
  if (e.Picked() != &object()) return;
  scene().tweens().StopAll(object());
  if (isOpen)
    Close();
  else
    Open();
}

double ShelfSuper::ClosedX() const {
  const Camera* cam = scene().MainCamera();
  // An offset of 0 means the shelf is not tied to the screen edge and uses its recorded place.
  if (edgeOffset == 0 || !cam) return closedX_;
  // Read afresh each time, so a window resized mid-fight still finds its edge.
  Vec3 edge = cam->object().Position();
  // Camera at x 10, half width 8 and offset 1.5 give 3.5 in the world, which is then converted to
  // the parent's space because the tween target is a local position.
  edge.x += edgeOffset - cam->HalfWidth(engine().screenWidth(), engine().screenHeight());
  const SceneObject* parent = object().parent();
  return parent ? parent->WorldToLocal(edge).x : edge.x;
}

void ShelfSuper::SlideTo(double x, Ease ease) {
  Vec3 to = object().localPosition;
  to.x = x;
  // Real time: the slide keeps its pace under the slow-time power.
  scene().tweens().MoveTo(object(), to, AXIS_X,
                          {.time = kSlideTime * engine().timeScale(),
                           .ease = ease,
                           .onComplete =
                               [this] {
                                 // Read when the slide ends: the powers stay visible while the
                                 // shelf closes, and an opening slide leaves them on.
                                 if (!isOpen) ShowPowers(false);
                               },
                           .owner = Handle()});
}

void ShelfSuper::ShowPowers(bool on) {
  for (SuperWeapon* power : object().GetComponentsInChildren<SuperWeapon>()) power->object().SetActive(on);
}

void ShelfSuper::Open() {
  ActivateWeapons(false);
  isOpen = true;
  // Before the slide, so that the powers ride in with the shelf.
  ShowPowers(true);
  SlideTo(ClosedX() + kSlide, ease::Linear);
}

void ShelfSuper::Close() {
  // The weapons can be touched again as the shelf starts to close, without waiting for the bounce
  // to finish.
  ActivateWeapons(true);
  isOpen = false;
  SlideTo(ClosedX(), ease::OutBounce);
}

// Switches only the colliders, so the weapons stay visible. The fist is a field of the shelf and
// is handled even without a game to take the other lists from.
void ShelfSuper::ActivateWeapons(bool act) {
  auto set = [act](SceneObject* o) {
    if (o)
      if (auto* box = o->GetComponent<BoxCollider>()) box->SetEnabled(act);
  };
  set(fist.get());
  MainGame* game = mainGame.get();
  if (!game) return;
  for (auto& p : game->punchTypes) set(p.object().get());
  for (auto& w : game->farWeapons) set(w.object().get());
}

void ShelfSuper::Describe(TypeBuilder<ShelfSuper>& t) {
  t.Field("mainGame", &ShelfSuper::mainGame)
      .Field("fist", &ShelfSuper::fist)
      .Field("isOpen", &ShelfSuper::isOpen)
      .Field("edgeOffset", &ShelfSuper::edgeOffset)
      .Method("Open", &ShelfSuper::Open)
      .Method("Close", &ShelfSuper::Close);
}

}  // namespace zh
