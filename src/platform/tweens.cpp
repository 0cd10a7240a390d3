/*
 * Animates scene objects by working out a value each frame and writing it to the position, scale
 * or rotation, or handing it to a callback. Add begins a tween at once when it has no delay;
 * otherwise Advance begins it when the delay runs out, then applies it until its progress reaches
 * 1. Finished, stopped or displaced tweens are first marked dead, and Reap lowers the object's
 * tweenCount as they are removed. Tweens added while Advance runs wait in a second list, so the
 * list being walked does not grow.
 */
#include "platform/tweens.h"

#include <algorithm>

#include "platform/catmull_rom.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene_object.h"

namespace zh {

struct Tweens::Tween {
  ObjectRef target;
  TweenKind kind;
  Axes axes = AXIS_XYZ;
  TweenArgs args;
  EaseFn ease = nullptr;
  double clock = 0;
  bool started = false;
  bool dead = false;
  Vec3 from, to;  // value tweens use x; shakes keep their amount in `to`
  std::vector<Vec3> nodes;

  // No owner counts as alive; an owner that was set and has since gone silences both callbacks.
  bool OwnerAlive() const { return !args.owner.Set() || args.owner.get(); }
};

namespace {

bool IsShake(TweenKind k) {
  return k == TweenKind::SHAKE_POSITION || k == TweenKind::SHAKE_SCALE || k == TweenKind::SHAKE_ROTATION;
}

Vec3 Read(const SceneObject& o, TweenKind k, bool world) {
  switch (k) {
    case TweenKind::MOVE:
    case TweenKind::SHAKE_POSITION:
      return world ? o.Position() : o.localPosition;
    case TweenKind::SCALE:
    case TweenKind::SHAKE_SCALE:
      return o.localScale;
    case TweenKind::ROTATE:
    case TweenKind::SHAKE_ROTATION:
      return o.localRotation;
    case TweenKind::VALUE:
      break;
  }
  return {};
}

void Write(SceneObject& o, TweenKind k, bool world, Axes axes, const Vec3& v) {
  // Starts from the present value so that axes outside the mask keep what other tweens or code
  // gave them.
  Vec3 cur = Read(o, k, world);
  for (int i = 0; i < 3; ++i)
    if (axes & (1 << i)) cur[i] = v[i];
  switch (k) {
    case TweenKind::MOVE:
    case TweenKind::SHAKE_POSITION:
      if (world)
        o.SetPosition(cur);
      else
        o.localPosition = cur;
      break;
    case TweenKind::SCALE:
    case TweenKind::SHAKE_SCALE:
      o.localScale = cur;
      break;
    case TweenKind::ROTATE:
    case TweenKind::SHAKE_ROTATION:
      o.localRotation = cur;
      break;
    case TweenKind::VALUE:
      break;
  }
}

}  // namespace

Tweens::Tweens(Random& random) : random_(random) {}
Tweens::~Tweens() = default;

std::unique_ptr<Tweens::Tween> Tweens::Make(TweenKind kind, Axes axes, const Vec3& to, TweenArgs args) {
  auto t = std::make_unique<Tweens::Tween>();
  t->kind = kind;
  t->axes = axes;
  t->to = to;
  t->args = std::move(args);
  return t;
}

bool Tweens::Reap(const std::unique_ptr<Tween>& t) {
  if (!t->dead) return false;
  if (SceneObject* o = t->target.get()) o->tweenCount--;
  return true;
}

void Tweens::MoveTo(SceneObject& obj, const Vec3& to, Axes axes, TweenArgs args) {
  Add(obj, Make(TweenKind::MOVE, axes, to, std::move(args)));
}

void Tweens::ScaleTo(SceneObject& obj, const Vec3& to, Axes axes, TweenArgs args) {
  Add(obj, Make(TweenKind::SCALE, axes, to, std::move(args)));
}

void Tweens::RotateTo(SceneObject& obj, const Vec3& degrees, Axes axes, TweenArgs args) {
  Add(obj, Make(TweenKind::ROTATE, axes, degrees, std::move(args)));
}

void Tweens::Value(SceneObject& obj, double from, double to, TweenArgs args) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::VALUE;
  t->axes = AXIS_X;
  t->from.x = from;
  t->to.x = to;
  t->args = std::move(args);
  Add(obj, std::move(t));
}

void Tweens::MoveAlong(SceneObject& obj, std::vector<Vec3> nodes, TweenArgs args) {
  if (nodes.empty()) {
    Log::Write("tween: a path move with no nodes does nothing");
    return;
  }
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::MOVE;
  t->axes = AXIS_XYZ;
  t->nodes = std::move(nodes);
  t->args = std::move(args);
  Add(obj, std::move(t));
}

void Tweens::Shake(SceneObject& obj, TweenKind which, const Vec3& amount, TweenArgs args) {
  auto t = std::make_unique<Tween>();
  t->kind = IsShake(which) ? which : TweenKind::SHAKE_POSITION;
  // An amount of (0.1, 0, 0.3) gives the mask 1 | 4 = 5, X and Z. An all-zero amount adds no
  // tween, so its onComplete does not run either.
  int axes = 0;
  for (int i = 0; i < 3; ++i)
    if (amount[i] != 0) axes |= 1 << i;
  if (axes == 0) return;
  t->axes = static_cast<Axes>(axes);
  t->to = amount;
  t->args = std::move(args);
  Add(obj, std::move(t));
}

void Tweens::Add(SceneObject& obj, std::unique_ptr<Tween> t) {
  t->target = obj.Ref();
  t->ease = EaseFunction(t->args.ease.value_or(t->kind == TweenKind::VALUE ? ease::Linear : ease::OutExpo));
  obj.tweenCount++;
  // The tween stays where it is in memory when its pointer moves into a list, so this reference
  // remains valid.
  Tween& ref = *t;
  (advancing_ ? incoming_ : live_).push_back(std::move(t));
  if (ref.args.delay <= 0) Begin(ref);
}

void Tweens::Begin(Tween& t) {
  SceneObject* obj = t.target.get();
  if (!obj) return;
  t.started = true;
  if (t.kind != TweenKind::VALUE) t.from = Read(*obj, t.kind, t.args.world);
  if (obj->tweenCount <= 1) return;
  // A newer tween of the same kind takes over the axes it names.
  auto takeOver = [&](std::vector<std::unique_ptr<Tween>>& list) {
    for (auto& u : list) {
      // Tweens still waiting out a delay are left alone; they take over in turn when they begin.
      if (u.get() == &t || u->dead || !u->started || u->kind != t.kind || u->target.get() != obj) continue;
      // A move on X and Y (3) that meets a new one on X (1) keeps 3 & ~1 = 2, Y alone. Value
      // tweens all use X, so a new one ends a running one on the same object, without its
      // onComplete.
      u->axes = static_cast<Axes>(u->axes & ~t.axes);
      // A curve cannot give up single axes, so a path move yields whole.
      if (u->axes == 0 || !u->nodes.empty() || !t.nodes.empty()) u->dead = true;
    }
  };
  takeOver(live_);
  takeOver(incoming_);
}

void Tweens::Apply(Tween& t, double eased, double p) {
  SceneObject& obj = *t.target.get();
  if (t.kind == TweenKind::VALUE) {
    // At the end the exact target is used, so neither rounding nor the ease's last value leaves it
    // slightly off.
    double v = p >= 1 ? t.to.x : t.from.x + (t.to.x - t.from.x) * eased;
    if (t.args.onUpdate && t.OwnerAlive()) t.args.onUpdate(v);
    return;
  }
  Vec3 v;
  if (IsShake(t.kind)) {
    // Each frame offsets the start value anew, so the shake does not drift, and at p = 1 the start
    // value itself is written back. With an amount of 0.2 and p = 0.75 the offset lies within 0.05
    // either way; the ease plays no part.
    v = t.from;
    if (p < 1) {
      double fade = 1 - p;
      for (int i = 0; i < 3; ++i)
        if (t.axes & (1 << i)) v[i] += random_.Range(-t.to[i], t.to[i]) * fade;
    }
  } else if (!t.nodes.empty()) {
    v = p >= 1 ? t.nodes.back() : PathPoint(t.nodes, eased);
  } else {
    v = p >= 1 ? t.to : t.from + (t.to - t.from) * eased;
  }
  Write(obj, t.kind, t.args.world, t.axes, v);
}

void Tweens::Advance(double dt) {
  advancing_ = true;
  for (size_t i = 0; i < live_.size(); ++i) {
    Tween& t = *live_[i];
    if (t.dead) continue;
    SceneObject* obj = t.target.get();
    if (!obj || obj->destroyed()) {
      t.dead = true;
      continue;
    }
    // Like the components that drive them, tweens rest while their object is off.
    if (!obj->activeInHierarchy() || obj->tweensPaused) continue;
    t.clock += dt;
    if (!t.started) {
      if (t.clock < t.args.delay) continue;
      // Time past the delay counts towards the animation: a delay of 0.5 passed at clock 0.53
      // starts it 0.03 seconds in.
      t.clock -= t.args.delay;
      Begin(t);
    }
    // The same rounding allowance as waits: a tween due within it ends this frame.
    double p = t.args.time > 0 ? t.clock / t.args.time : 1.0;
    if (p > 1 - 1e-9) p = 1.0;
    Apply(t, t.ease(p), p);
    // An onUpdate that stopped this tween has already marked it dead, and then onComplete is
    // skipped.
    if (p >= 1 && !t.dead) {
      // Marked before the callback, so IsTweening no longer counts it there and a follow-up tween
      // does not try to displace it.
      t.dead = true;
      if (t.args.onComplete && t.OwnerAlive()) {
        auto cb = std::move(t.args.onComplete);
        cb();
      }
    }
  }
  advancing_ = false;
  std::erase_if(live_, Reap);
  for (auto& t : incoming_)
    if (!Reap(t)) live_.push_back(std::move(t));
  incoming_.clear();
}

// Leaves the object at the value last written and does not call onComplete.
void Tweens::StopAll(SceneObject& obj) {
  for (auto* list : {&live_, &incoming_})
    for (auto& t : *list)
      if (t->target.get() == &obj) t->dead = true;
  // During Advance the dead ones stay in place, since erasing would shift the list under its loop;
  // Advance reaps them at its end.
  if (!advancing_) std::erase_if(live_, Reap);
}

bool Tweens::IsTweening(const SceneObject& obj) const {
  for (auto* list : {&live_, &incoming_})
    for (auto& t : *list)
      if (!t->dead && t->target.get() == &obj) return true;
  return false;
}

void Tweens::Clear() {
  live_.clear();
  incoming_.clear();
}

}  // namespace zh
