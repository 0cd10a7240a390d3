#include "bot/bot.h"

#include "platform/engine.h"

namespace zh {

Bot::Bot(uint64_t seed) : hands_(seed) {}

void Bot::Step(Engine& engine) {
  const double now = engine.clock().realTime;
  const bool newScene = engine.sceneSwitches() != scene_;
  if (newScene) {
    scene_ = engine.sceneSwitches();
    fight_.Forget();
    menu_.Forget();
  }
  // The eyes take the screen in at a person's pace, well inside the reaction time; the finger
  // moves every frame.
  if (newScene || now - lastLook_ >= kLookEvery - 1e-9) {
    lastLook_ = now;
    const BotView& v = eyes_.Look(engine);
    hands_.SetPixelsPerUnit(v.screenH / 10.0);
    if (v.fight.present)
      fight_.Play(v, hands_, notes_);
    else if (v.menu.present)
      menu_.Play(v, hands_, notes_, engine);
  }
  // What is queued now reaches the game in the coming frame.
  const double dt = engine.clock().realDelta > 0 ? engine.clock().realDelta : 1.0 / 60;
  hands_.Act(engine, now + dt, dt);
}

void Bot::Let(Engine& engine) { hands_.Let(engine); }

}  // namespace zh
