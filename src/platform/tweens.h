// Tweens: animations of a scene object's position, scale, rotation or of a
// plain value, owned by the object they animate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/easing.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

class SceneObject;
class Random;

enum Axes : uint8_t { AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 4, AXIS_XY = 3, AXIS_XYZ = 7 };

struct TweenArgs {
  double time = 1;                         // game-time seconds
  double delay = 0;                        // the start value is taken when the delay ends
  std::optional<Ease> ease{};              // none: ease::OutExpo (value tweens: ease::Linear)
  bool world = false;                      // moves: world position instead of local
  std::function<void(double)> onUpdate{};  // value tweens: each new value
  std::function<void()> onComplete{};
  // Callbacks are dropped once this component is gone.
  ComponentRef owner{};
};

enum class TweenKind : uint8_t { MOVE, SCALE, ROTATE, VALUE, SHAKE_POSITION, SHAKE_SCALE, SHAKE_ROTATION };

class Tweens {
 public:
  explicit Tweens(Random& random);
  ~Tweens();

  void MoveTo(SceneObject& obj, const Vec3& to, Axes axes, TweenArgs args);
  void ScaleTo(SceneObject& obj, const Vec3& to, Axes axes, TweenArgs args);
  void RotateTo(SceneObject& obj, const Vec3& degrees, Axes axes, TweenArgs args);
  void Value(SceneObject& obj, double from, double to, TweenArgs args);
  // Moves through the nodes; like every move, in local coordinates unless
  // args.world is set (Path nodes are world space: set it for a parented object).
  void MoveAlong(SceneObject& obj, std::vector<Vec3> nodes, TweenArgs args);
  // Shakes by up to amount on the axes where it is not zero, fading out, and
  // returns to the start value.
  void Shake(SceneObject& obj, TweenKind which, const Vec3& amount, TweenArgs args);

  void StopAll(SceneObject& obj);
  bool IsTweening(const SceneObject& obj) const;
  size_t Size() const { return live_.size(); }

  // Advances every tween of an active, unpaused object by dt game seconds.
  void Advance(double dt);
  void Clear();

 private:
  struct Tween;
  // True for a finished tween, which stops counting towards its object's tweens.
  static bool Reap(const std::unique_ptr<Tween>& t);
  static std::unique_ptr<Tween> Make(TweenKind kind, Axes axes, const Vec3& to, TweenArgs args);
  void Add(SceneObject& obj, std::unique_ptr<Tween> t);
  void Begin(Tween& t);
  void Apply(Tween& t, double eased, double p);
  std::vector<std::unique_ptr<Tween>> live_;
  std::vector<std::unique_ptr<Tween>> incoming_;  // added during Advance
  bool advancing_ = false;
  Random& random_;
};

}  // namespace zh
