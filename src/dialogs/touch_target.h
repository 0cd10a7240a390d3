// Keeps tappable things (weapons, dialog buttons) at least a fingertip wide on any phone screen.
#pragma once

#include <cmath>

#include "platform/backend.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace zh {

// Android's guideline for the smallest comfortable touch target.
inline constexpr double kMinTouchDp = 48.0;

// World units that 48 dp span on this screen, through the scene's camera.
inline double MinTouchSize(Engine& engine) {
  const double px = kMinTouchDp * engine.backend().PixelsPerDp();
  Vec3 a = engine.ScreenToWorld({0, 0});
  Vec3 b = engine.ScreenToWorld({0, px});
  return std::abs(a.y - b.y);
}

// Grows the object's box collider about its centre so that it is at least 48 dp wide and high in
// world space; never shrinks it.
inline void FitTouchTarget(SceneObject& obj) {
  auto* box = obj.GetComponent<BoxCollider>();
  if (!box) return;
  const double min = MinTouchSize(obj.engine());
  const Vec3 scale = obj.LossyScale();
  for (int axis = 0; axis < 2; ++axis) {
    const double k = std::abs(scale[axis]);
    if (k > 0 && box->size[axis] * k < min) box->size[axis] = min / k;
  }
}

}  // namespace zh
