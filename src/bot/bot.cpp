#include "bot/bot.h"

#include "platform/engine.h"

namespace zh {

Bot::Bot(uint64_t seed) : hands_(seed) {}

void Bot::Step(Engine& engine) {
  if (engine.sceneSwitches() != scene_) {
    scene_ = engine.sceneSwitches();
    fight_.Forget();
    menu_.Forget();
  }
  const BotView& v = eyes_.Look(engine);
  hands_.SetPixelsPerUnit(v.screenH / 10.0);
  if (v.fight.present)
    fight_.Play(v, hands_, notes_);
  else if (v.menu.present)
    menu_.Play(v, hands_, notes_, engine);
  // What is queued now reaches the game in the coming frame.
  double dt = v.dt > 0 ? v.dt : 1.0 / 60;
  hands_.Act(engine, v.now + dt, dt);
}

void Bot::Let(Engine& engine) { hands_.Let(engine); }

}  // namespace zh
