// Colliders: world-space axis-aligned boxes that taps and thrown items hit.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace zh {

class Collider : public Component {
 public:
  static void Describe(TypeBuilder<Collider>& t);

  Vec3 center;
  Vec3 size{1, 1, 0.2};
  // Box in world space, following the object's position and scale.
  virtual Bounds WorldBounds() const;
  // Enabled and on an active object.
  bool Hittable() const;
};

class BoxCollider : public Collider {
 public:
  static void Describe(TypeBuilder<BoxCollider>&) {}  // a plain box: the fields are Collider's
};

// Stands for a collider shaped like the picture; here it is its bounding box
// (the sprite's size when no size is given).
class MeshCollider : public Collider {
 public:
  static void Describe(TypeBuilder<MeshCollider>&) {}
  MeshCollider() { size = {0, 0, 0.2}; }
  Bounds WorldBounds() const override;
};

struct RayHit {
  Collider* collider = nullptr;
  double distance = 0;
};

// The nearest hittable collider along +z from (x, y, fromZ), within maxDistance.
RayHit RaycastZ(const std::vector<Collider*>& colliders, double x, double y, double fromZ,
                double maxDistance);

}  // namespace zh
