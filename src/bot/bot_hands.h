// The bot's finger and the phone it holds: taps, drags and tilts fed to the engine's input in screen
// pixels, as the back ends feed a person's, at a person's pace.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/math.h"
#include "platform/random.h"

namespace zh {

class Engine;

class BotHands {
 public:
  // A person needs this long to answer what they see, and taps no faster than this.
  static constexpr double kMinReaction = 0.15;
  static constexpr double kMinTouchGap = 0.2;  // at most five touches a second
  // Spread of where a finger lands around where it aimed, in world units (about 4 dp on a phone).
  static constexpr double kAimSpread = 0.12;
  // A drag rests this long on the icon before it moves, and on the mark before it lifts.
  static constexpr double kDragPress = 0.08, kDragLift = 0.05;
  // Tilting the phone from level to full takes this long, as the arrow keys do.
  static constexpr double kTiltRamp = 0.4;

  explicit BotHands(uint64_t seed);

  // The moment a touch decided now may start: a reaction later, and not sooner after the last touch
  // than five a second allow.
  double EarliestTouch(double now);
  // A tap aimed at a screen point (pixels), pressed at `at` (no sooner than EarliestTouch).
  void Tap(Vec2 aim, double at);
  // A press on `from`, a drag to `to` over `seconds`, and the lift there, which comes
  // kDragPress + seconds + kDragLift after `at`.
  void Drag(Vec2 from, Vec2 to, double seconds, double at);
  // Whether the finger is taken: a touch waits or runs.
  bool Busy() const { return !steps_.empty(); }
  double BusyUntil() const { return steps_.empty() ? 0 : steps_.back().at; }
  // Where the phone should lean, -1 (left) .. 1 (right); reached at the ramp's pace.
  void TiltTowards(double target) { tiltTarget_ = target; }
  double tilt() const { return tilt_; }

  // Feeds what is due by `now` into the engine's input; `dt` is this frame's real seconds.
  void Act(Engine& engine, double now, double dt);
  // The finger lifts where it is and nothing more is done (the person takes the phone).
  void Let(Engine& engine);

  // Pixels per world unit of the screen the aim spread is measured on.
  void SetPixelsPerUnit(double ppu) { pixelsPerUnit_ = ppu; }
  Random& random() { return random_; }
  // A fresh reaction time: never under kMinReaction, most near a quarter second.
  double Reaction();
  // Normal with mean 0 and the given spread, cut at 2.5 spreads.
  double Gauss(double spread);

  uint64_t touches() const { return touches_; }

 private:
  struct Step {
    enum class Kind { DOWN, MOVE, UP } kind;
    double at;
    Vec2 screen;
  };
  Vec2 Land(Vec2 aim);

  Random random_;
  std::deque<Step> steps_;
  double lastDown_ = -1e9;
  double tilt_ = 0, tiltTarget_ = 0;
  double pixelsPerUnit_ = 72;
  bool down_ = false;
  Vec2 at_;
  uint64_t touches_ = 0;
};

}  // namespace zh
