// The player bot: eyes on the screen, one finger and a tilted phone, and the judgement of a player
// in the fights and in the menu. It touches the game only as a person does, through the input the
// back ends feed, never by calling the game or setting its values.
#pragma once

#include <cstdint>

#include "bot/bot_eyes.h"
#include "bot/bot_hands.h"
#include "bot/bot_notes.h"
#include "bot/fight_player.h"
#include "bot/menu_player.h"

namespace zh {

class Engine;

class Bot {
 public:
  // The screen is looked at this often (real seconds).
  static constexpr double kLookEvery = 1.0 / 30;

  explicit Bot(uint64_t seed);

  // Looks at what the last frame showed and does what is due, before the engine's next frame.
  void Step(Engine& engine);
  // The person takes the phone: a finger that is down lifts, and nothing more is done.
  void Let(Engine& engine);

  BotNotes& notes() { return notes_; }
  const BotView& view() const { return eyes_.view(); }
  const BotHands& hands() const { return hands_; }

 private:
  BotEyes eyes_;
  BotHands hands_;
  FightPlayer fight_;
  MenuPlayer menu_;
  BotNotes notes_;
  uint64_t scene_ = 0;
  double lastLook_ = -1;
};

}  // namespace zh
