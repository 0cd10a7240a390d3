// The orthographic camera: 2 * orthographicSize world units from the bottom
// of the screen to the top, width following the screen's aspect.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace zh {

class Camera : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& t);

  double orthographicSize = 5;
  Color background{0, 0, 0, 1};
  int depth = 0;  // the highest live one is the main camera

  // Screen pixels (y down) to world (z = 0) and back, for a screen of w x h.
  Vec3 ScreenToWorld(const Vec2& screen, int w, int h) const;
  Vec2 WorldToScreen(const Vec3& world, int w, int h) const;
  double HalfWidth(int w, int h) const { return orthographicSize * w / static_cast<double>(h); }
};

}  // namespace zh
