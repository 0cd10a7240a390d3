// Input as the game reads it: the primary pointer, the tilt, typed text and
// the back button, fed by the back end or the script driver.
#pragma once

#include <deque>
#include <string>

#include "platform/math.h"

namespace zh {

struct InputEvent {
  enum class Kind { POINTER_DOWN, POINTER_MOVE, POINTER_UP, TEXT, BACKSPACE, BACK, FOCUS_LOST, FOCUS_GAINED };
  Kind kind;
  Vec2 screen;  // pixels, y down
  std::string text;
};

// Arrow keys tilt from level to full in this many seconds, and back.
constexpr double kKeyTiltRamp = 0.4;
inline double RampKeyTilt(double current, double target, double dt) {
  double step = dt / kKeyTiltRamp;
  if (current < target) return current + step < target ? current + step : target;
  if (current > target) return current - step > target ? current - step : target;
  return current;
}

class Input {
 public:
  void Push(InputEvent e) { queue_.push_back(std::move(e)); }
  void PointerDown(double x, double y) { Push({InputEvent::Kind::POINTER_DOWN, {x, y}, {}}); }
  void PointerMove(double x, double y) { Push({InputEvent::Kind::POINTER_MOVE, {x, y}, {}}); }
  void PointerUp(double x, double y) { Push({InputEvent::Kind::POINTER_UP, {x, y}, {}}); }
  void Text(std::string utf8) { Push({InputEvent::Kind::TEXT, {}, std::move(utf8)}); }
  void Backspace() { Push({InputEvent::Kind::BACKSPACE, {}, {}}); }
  void Back() { Push({InputEvent::Kind::BACK, {}, {}}); }

  // -1 (tilted left) .. 1 (tilted right).
  double tilt = 0;

  // State of this frame, set by the engine from the queue.
  bool pointerHeld = false;
  bool pointerWentDown = false;
  bool pointerWentUp = false;
  Vec2 pointer;
  std::string typed;   // text typed this frame
  int backspaces = 0;  // Backspace presses this frame
  bool backPressed = false;
  bool focusLost = false;  // the app went to the background this frame
  bool focusGained = false;

  std::deque<InputEvent>& queue() { return queue_; }

 private:
  std::deque<InputEvent> queue_;
};

}  // namespace zh
