/*
 * Draws a gauge by moving an end cap and stretching a middle piece along x. SetLife tweens both
 * pieces to a new value, while SnapFull stops their tweens and puts them at the full end. Both
 * take the cap's target from CapLocalX.
 */
#include "fight/lifebar.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

void Lifebar::OnEnable() { SnapFull(); }

// Needs finish to be set, which the callers check. With worldX 3 and the nearest camera above the
// cap at x 2, the aim is world x 5, then turned into the parent's frame.
double Lifebar::CapLocalX(double worldX) const {
  const SceneObject* parent = finish->parent();
  for (const SceneObject* o = parent; o; o = o->parent())
    if (o->GetComponent<Camera>()) {
      worldX += o->Position().x;
      break;
    }
  if (!parent) return worldX;
  return parent->WorldToLocal({worldX, finish->Position().y, finish->Position().z}).x;
}

void Lifebar::SnapFull() {
  if (finish) {
    // A tween still running would go on moving the cap after the snap.
    scene().tweens().StopAll(*finish);
    finish->localPosition.x = CapLocalX(finishX);
  }
  if (middle) {
    scene().tweens().StopAll(*middle);
    middle->localScale = {finishScale, middle->localScale.y, 1};
  }
}

void Lifebar::SetLife(float count) {
  // Callers keep life in range; the drawing must not run past the bar's ends either way.
  double k = std::clamp(static_cast<double>(count), 0.0, static_cast<double>(kMax)) / kMax;
  // In the parent's frame, so that a camera panning meanwhile carries the cap along.
  if (finish)
    scene().tweens().MoveTo(*finish, {CapLocalX(startX + (finishX - startX) * k), 0, 0}, AXIS_X,
                            {.time = kAnimTime, .ease = ease::Linear});
  // With scales 0 to 2, a life of 25 gives k 0.25 and a target of 0.5.
  if (middle)
    scene().tweens().ScaleTo(*middle, {startScale + (finishScale - startScale) * k, 0, 0}, AXIS_X,
                             {.time = kAnimTime, .ease = ease::Linear});
}

void Lifebar::Describe(TypeBuilder<Lifebar>& t) {
  t.Field("middle", &Lifebar::middle)
      .Field("finish", &Lifebar::finish)
      .Field("startScale", &Lifebar::startScale)
      .Field("finishScale", &Lifebar::finishScale)
      .Field("startX", &Lifebar::startX)
      .Field("finishX", &Lifebar::finishX);
}

}  // namespace zh
