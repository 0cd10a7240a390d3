#include "bot/bot_hands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/input.h"

namespace zh {

namespace {

// A finger rests on the glass this long for a tap, and moves this often in a drag.
constexpr double kHoldMin = 0.06, kHoldMax = 0.11;
constexpr double kDragStep = 1.0 / 60;
// Most reactions come within a tenth of a second of the fastest; few take more than half a second.
constexpr double kReactionTail = 0.08, kReactionMax = 0.6;

}  // namespace

BotHands::BotHands(uint64_t seed) : random_(seed * 2654435761u + 17) {}

double BotHands::Reaction() {
  double u = std::max(1e-9, random_.Value());
  return std::min(kMinReaction - kReactionTail * std::log(u), kReactionMax);
}

double BotHands::Gauss(double spread) {
  // Box-Muller on the engine's own generator, so every machine draws the same.
  double u1 = std::max(1e-12, random_.Value()), u2 = random_.Value();
  double g = std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
  return spread * std::clamp(g, -2.5, 2.5);
}

double BotHands::EarliestTouch(double now) {
  return std::max({now + Reaction(), lastDown_ + kMinTouchGap, BusyUntil() + kMinTouchGap / 2});
}

Vec2 BotHands::Land(Vec2 aim) {
  double spread = kAimSpread * pixelsPerUnit_;
  return {aim.x + Gauss(spread), aim.y + Gauss(spread)};
}

void BotHands::Tap(Vec2 aim, double at) {
  at = std::max(at, lastDown_ + kMinTouchGap);
  Vec2 p = Land(aim);
  steps_.push_back({Step::Kind::DOWN, at, p});
  steps_.push_back({Step::Kind::UP, at + random_.Range(kHoldMin, kHoldMax), p});
  lastDown_ = at;
}

void BotHands::Drag(Vec2 from, Vec2 to, double seconds, double at) {
  at = std::max(at, lastDown_ + kMinTouchGap);
  Vec2 a = Land(from), b = Land(to);
  steps_.push_back({Step::Kind::DOWN, at, a});
  double start = at + kDragPress;
  int n = std::max(1, static_cast<int>(seconds / kDragStep));
  for (int i = 1; i <= n; ++i) {
    double k = static_cast<double>(i) / n;
    // Eased: the finger speeds up and slows down onto the mark, as a hand does.
    double e = k * k * (3 - 2 * k);
    steps_.push_back({Step::Kind::MOVE, start + seconds * k, {a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e}});
  }
  steps_.push_back({Step::Kind::UP, start + seconds + kDragLift, b});
  lastDown_ = at;
}

void BotHands::Act(Engine& engine, double now, double dt) {
  Input& in = engine.input();
  while (!steps_.empty() && steps_.front().at <= now) {
    Step s = steps_.front();
    steps_.pop_front();
    at_ = s.screen;
    switch (s.kind) {
      case Step::Kind::DOWN:
        in.PointerDown(s.screen.x, s.screen.y);
        down_ = true;
        touches_++;
        break;
      case Step::Kind::MOVE:
        if (down_) in.PointerMove(s.screen.x, s.screen.y);
        break;
      case Step::Kind::UP:
        if (down_) in.PointerUp(s.screen.x, s.screen.y);
        down_ = false;
        break;
    }
  }
  double step = dt / kTiltRamp;
  tiltTarget_ = std::clamp(tiltTarget_, -1.0, 1.0);
  if (tilt_ < tiltTarget_) tilt_ = std::min(tilt_ + step, tiltTarget_);
  if (tilt_ > tiltTarget_) tilt_ = std::max(tilt_ - step, tiltTarget_);
  in.tilt = tilt_;
}

void BotHands::Let(Engine& engine) {
  if (down_) engine.input().queue().push_front({InputEvent::Kind::POINTER_UP, at_, {}});
  down_ = false;
  steps_.clear();
}

}  // namespace zh
