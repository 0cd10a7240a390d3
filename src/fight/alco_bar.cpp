/*
 * Keeps the shared alcohol level within its range and shows it by sliding one object and
 * stretching another between their start and finish values. Enabling resets only the picture; the
 * level itself stays as it was.
 */
#include "fight/alco_bar.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

void AlcoBar::OnEnable() {
  if (finish) {
    // A tween still running would move the object off the start position set below.
    scene().tweens().StopAll(*finish);
    Vec3 p = finish->Position();
    p.y = startY;
    finish->SetPosition(p);
  }
  if (middle) {
    scene().tweens().StopAll(*middle);
    middle->localScale = {middle->localScale.x, startScale, 1};
  }
}

void AlcoBar::SetAlco(float count) {
  // The duel starts at exactly full; a drink or a hit past either end must not push the level out.
  alcoLevel = std::clamp(count, 0.0f, kMax);
  // The filled share, from 0 to 1: a level of 125 gives 0.25, so startY 0 and finishY 1 put the
  // marker at 0.25.
  double k = alcoLevel / kMax;
  if (finish)
    scene().tweens().MoveTo(*finish, {0, startY + (finishY - startY) * k, 0}, AXIS_Y,
                            {.time = kAnimTime, .ease = ease::Linear, .world = true});
  if (middle)
    scene().tweens().ScaleTo(*middle, {0, startScale + (finishScale - startScale) * k, 0}, AXIS_Y,
                             {.time = kAnimTime, .ease = ease::Linear});
}

void AlcoBar::Describe(TypeBuilder<AlcoBar>& t) {
  t.Field("middle", &AlcoBar::middle)
      .Field("finish", &AlcoBar::finish)
      .Field("startScale", &AlcoBar::startScale)
      .Field("finishScale", &AlcoBar::finishScale)
      .Field("startY", &AlcoBar::startY)
      .Field("finishY", &AlcoBar::finishY)
      .Static("alcoLevel", &AlcoBar::alcoLevel);
}

}  // namespace zh
