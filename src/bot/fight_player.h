// How the bot fights: it follows Zhovrak with the phone's tilt, swings when he is in reach of the
// weapon it holds, throws items where he will be when they come down, picks up what lies about, fires
// a power now and then, boxes the double, and answers the fight's dialogs.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "bot/bot_eyes.h"

namespace zh {

class BotHands;
struct BotNotes;

class FightPlayer {
 public:
  // A blow reaches him this far from the middle of the view; the bot keeps a little inside it.
  static constexpr double kReach = 3.0;
  static constexpr double kReachMargin = 0.35;

  void Play(const BotView& view, BotHands& hands, BotNotes& notes);
  // A new scene: nothing seen of it yet.
  void Forget();

 private:
  void Tilt(const BotView& v, BotHands& hands);
  bool AnswerDialog(const BotView& v, BotHands& hands, BotNotes& notes);
  bool Box(const BotView& v, BotHands& hands, BotNotes& notes);
  bool Swing(const BotView& v, BotHands& hands, BotNotes& notes);
  bool Throw(const BotView& v, BotHands& hands, BotNotes& notes);
  bool PickUp(const BotView& v, BotHands& hands);
  bool TryWeapons(const BotView& v, BotHands& hands);
  bool FirePower(const BotView& v, BotHands& hands, BotNotes& notes);
  // Where he will stand (x) after `ahead` seconds of walking, or false when he turns before then.
  bool Foresee(const FightSight& f, double ahead, double& x) const;
  bool Reaches(const std::string& weapon, int line) const;
  static double WeaponWorth(const std::string& type, double damage);

  // Weapons seen in this fight by type and what each is worth; the switch is tried until one repeats.
  std::map<std::string, double> weapons_;
  bool weaponsKnown_ = false;
  double switchWaitUntil_ = 0;
  std::string switchedFrom_;                // what was held when the switch was last tapped
  std::map<const void*, double> pickedAt_;  // lying items tapped, when
  double nextTiltAt_ = 0;
  double nextPowerAt_ = -1;
  double shelfOpenedAt_ = -1;
  double lastHitTry_ = -1;
  double accuracyUntil_ = -1;  // a power it fired makes its throws fly fast and true until then
  bool wasOut_ = false;
};

}  // namespace zh
