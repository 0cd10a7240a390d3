#include "fight/lifebar.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

void Lifebar::OnEnable() { SnapFull(); }

void Lifebar::SnapFull() {
  if (finish) {
    scene().tweens().StopAll(*finish);
    Vec3 p = finish->Position();
    p.x = finishX;
    finish->SetPosition(p);
  }
  if (middle) {
    scene().tweens().StopAll(*middle);
    middle->localScale = {finishScale, middle->localScale.y, 1};
  }
}

void Lifebar::SetLife(float count) {
  // Callers keep life in range; the drawing must not run past the bar's ends either way.
  double k = std::clamp(static_cast<double>(count), 0.0, static_cast<double>(kMax)) / kMax;
  if (finish)
    scene().tweens().MoveTo(*finish, {startX + (finishX - startX) * k, 0, 0}, AXIS_X,
                            {.time = kAnimTime, .ease = ease::Linear, .world = true});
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
