// How the bot goes through the menu between fights: takes the rewards it is offered, shops in the
// market and the training yard when its coins buy what it wants next, and goes to the next costume.
#pragma once

#include "bot/bot_eyes.h"

namespace zh {

class BotHands;
class Engine;
struct BotNotes;

class MenuPlayer {
 public:
  void Play(const BotView& view, BotHands& hands, BotNotes& notes, Engine& engine);
  void Forget() { *this = MenuPlayer{}; }
};

}  // namespace zh
