// How the bot goes through the menu between fights: takes the rewards it is offered, shops in the
// market and the training yard when its coins buy what it wants next, and goes on to the next
// costume of the furthest location it may play.
#pragma once

#include <string>
#include <vector>

#include "bot/bot_eyes.h"

namespace zh {

class BotHands;
class Engine;
struct BotNotes;

class MenuPlayer {
 public:
  void Play(const BotView& view, BotHands& hands, BotNotes& notes, Engine& engine);
  void Forget() { *this = MenuPlayer{}; }

  // What the bot would buy next, best first: market weapons and items by their store names,
  // skills by their kinds ("SPEED"). Only the first couple are ever bought before the rest.
  struct Wish {
    std::string what;
    bool skill = false;
    int price = 0;
  };
  static std::vector<Wish> Wishes(const BotNotes& notes);
  // The first of the first two wishes the coins pay for, of the market or of the yard; null when none.
  static const Wish* Affordable(const std::vector<Wish>& wishes, int coins, bool skill);
  // Updates what the notes say the shops would sell it next, for the way out of a fight.
  static void PlanShopping(BotNotes& notes);

 private:
  void Remember(const MenuSight& m, BotNotes& notes);
  bool Answer(const SeenDialog& d, const BotView& v, BotHands& hands, BotNotes& notes, Engine& engine);
  void Shop(const BotView& v, BotHands& hands, BotNotes& notes);
  void Train(const BotView& v, BotHands& hands, BotNotes& notes);
  void ChooseCostume(const BotView& v, BotHands& hands, BotNotes& notes);
  void GoOn(const BotView& v, BotHands& hands, BotNotes& notes);
  int Destination(const MenuSight& m, const BotNotes& notes) const;
  void Tap(const Seen& s, const BotView& v, BotHands& hands);

  double waitUntil_ = 0;
  std::string pending_;  // the ware whose dialog it opened to buy
  int lastPlace_ = -1;   // the location it tapped last on the map
  bool fieldTapped_ = false;
  int mailTries_ = 0;
  double swipedAt_ = -10;
};

}  // namespace zh
