/*
 * Eases the lamp's rotation toward a lean set by the device's tilt, a share of the remaining angle
 * each frame.
 */
#include "presentation/chandelier_move.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

// Maps 350 to -10 and -180 to 180, so easing toward zero takes the short way round.
double ChandelierMove::Signed(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

void ChandelierMove::Update() {
  const double tilt = std::clamp(engine().input().tilt, -1.0, 1.0);
  // The cap keeps a long frame from overshooting the target.
  const double k = std::clamp(2 * engine().deltaTime(), 0.0, 1.0);
  const Vec3 target{0, 0, kMaxLean * tilt};
  Vec3& r = object().localRotation;
  for (int axis = 0; axis < 3; ++axis) {
    const double now = Signed(r[axis]);
    r[axis] = now + (target[axis] - now) * k;
  }
}

void ChandelierMove::Describe(TypeBuilder<ChandelierMove>& t) { (void)t; }

}  // namespace zh
