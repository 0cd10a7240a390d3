#include "bot/fight_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bot/bot_hands.h"
#include "bot/bot_notes.h"

namespace zh {

namespace {

// A dialog is read for a moment before its button is pressed.
constexpr double kReadDialog = 0.8;
// The tilt is set again this often: a person re-aims the phone about four times a second.
constexpr double kTiltEvery = 0.25;
// The camera follows the tilt with a lag; the phone leads him by about this much.
constexpr double kTiltLead = 0.5;
// Powers: the first this long into a fight, then one every so often.
constexpr double kFirstPowerMin = 20, kFirstPowerMax = 45;
constexpr double kPowerGapMin = 35, kPowerGapMax = 75;

}  // namespace

void FightPlayer::Forget() { *this = FightPlayer{}; }

void FightPlayer::Play(const BotView& v, BotHands& hands, BotNotes& notes) {
  const FightSight& f = v.fight;
  if (f.coins >= 0) notes.coins = f.coins;
  // A win counts once it shows, even when a tap already on its way closes it unread.
  for (const SeenDialog& d : v.dialogs)
    if (d.kind == "AlertWin") notes.beaten.insert(notes.location * 3 + notes.costume);
  if (!hands.Busy() && AnswerDialog(v, hands, notes)) return;
  if (v.AnyDialog() || f.covered) {
    hands.TiltTowards(0);
    return;
  }
  if (f.duel) {
    hands.TiltTowards(0);
    if (!hands.Busy()) Box(v, hands, notes);
    return;
  }
  if (f.out && !wasOut_ && nextPowerAt_ < 0)
    nextPowerAt_ = v.now + hands.random().Range(kFirstPowerMin, kFirstPowerMax);
  wasOut_ = f.out;
  Tilt(v, hands);
  if (hands.Busy()) return;
  if (Swing(v, hands, notes) || Throw(v, hands, notes) || PickUp(v, hands) || TryWeapons(v, hands) ||
      FirePower(v, hands, notes))
    return;
}

bool FightPlayer::AnswerDialog(const BotView& v, BotHands& hands, BotNotes& notes) {
  const SeenDialog* d = v.TopDialog();
  if (!d || d->stillFor < kReadDialog) return false;
  std::vector<const char*> order;
  if (d->kind == "AlertHelp") order = {"next"};
  if (d->kind == "AlertPause") order = {"play"};
  // After a fight: shop when the coins buy what it wants next (or to see the shop once), else on.
  bool shopMarket = !notes.marketSeen || (notes.nextMarketPrice > 0 && notes.coins >= notes.nextMarketPrice);
  bool shopSkills = !notes.skillsSeen || (notes.nextSkillPrice > 0 && notes.coins >= notes.nextSkillPrice);
  if (d->kind == "AlertWin") {
    order = {"close"};
    if (shopSkills) order.insert(order.begin(), "upgrade");
    if (shopMarket) order.insert(order.begin(), "buy_weapon");
  }
  if (d->kind == "AlertLose") {
    order = {"restart"};
    if (shopSkills) order.insert(order.begin(), "upgrade");
    if (shopMarket) order.insert(order.begin(), "buy_weapon");
  }
  for (const char* name : order)
    if (const Seen* b = d->Button(name); b && b->Ready()) {
      hands.Tap(b->screen, hands.EarliestTouch(v.now));
      return true;
    }
  return false;
}

bool FightPlayer::Box(const BotView& v, BotHands& hands, BotNotes& notes) {
  const FightSight& f = v.fight;
  if (!f.weapon.ready || f.tired || !f.weapon.seen.Ready()) return false;
  hands.Tap(f.weapon.seen.screen, hands.EarliestTouch(v.now));
  notes.used[f.weapon.type]++;
  return true;
}

void FightPlayer::Tilt(const BotView& v, BotHands& hands) {
  const FightSight& f = v.fight;
  if (v.now < nextTiltAt_) return;
  nextTiltAt_ = v.now + kTiltEvery;
  if (!f.out || f.panReach <= 0) return;
  // What the eye saw a reaction ago is where the hand aims the phone now.
  double x = f.at.x + f.vx * kTiltLead;
  if (!Foresee(f, kTiltLead, x)) x = f.at.x;
  hands.TiltTowards(std::clamp(x / f.panReach, -1.0, 1.0));
}

bool FightPlayer::Foresee(const FightSight& f, double ahead, double& x) const {
  x = f.at.x + f.vx * ahead;
  if (f.line < 0 || f.line >= static_cast<int>(f.lineEnds.size())) return true;
  // At a line's end he turns onto a line drawn at random: beyond it nothing can be foreseen.
  double end = f.lineEnds[f.line];
  return std::abs(x) < end - 0.3;
}

bool FightPlayer::Reaches(const std::string& weapon, int line) const {
  if (weapon == "GLOVE") return true;
  if (weapon == "MOP") return line >= 1;
  return line == 2;
}

double FightPlayer::WeaponWorth(const std::string& type, double damage) {
  // Damage times the lines it reaches: a weapon that reaches more lines gets more chances.
  double lines = type == "GLOVE" ? 3 : type == "MOP" ? 2 : 1;
  return damage * lines;
}

bool FightPlayer::Swing(const BotView& v, BotHands& hands, BotNotes& notes) {
  const FightSight& f = v.fight;
  if (!f.out || !f.weapon.ready || f.tired || !f.weapon.seen.Ready()) return false;
  bool glove = f.weapon.type == "GLOVE";
  if (!glove && !f.hittable) return false;
  if (!Reaches(f.weapon.type, f.line)) return false;
  double at = hands.EarliestTouch(v.now);
  double ahead = at - v.now;
  double x;
  if (!Foresee(f, ahead, x)) return false;
  double cam = f.cameraX + f.cameraVx * std::min(ahead, 0.3);
  if (std::abs(cam - x) > kReach - kReachMargin) return false;
  hands.Tap(f.weapon.seen.screen, at);
  notes.used[f.weapon.type]++;
  lastHitTry_ = v.now;
  return true;
}

bool FightPlayer::PickUp(const BotView& v, BotHands& hands) {
  for (const Seen& item : v.fight.lying) {
    if (!item.touchable) continue;
    // One that stays put after a tap is not to be had now (the field's one-at-a-time rule).
    auto it = pickedAt_.find(item.object.get());
    if (it != pickedAt_.end() && v.now - it->second < 4) continue;
    pickedAt_[item.object.get()] = v.now;
    double at = hands.EarliestTouch(v.now);
    // Aimed where the camera's pan will have carried it when the finger lands.
    Vec2 p{item.screen.x + item.drift.x * (at - v.now), item.screen.y + item.drift.y * (at - v.now)};
    if (p.x < 0 || p.x > v.screenW) continue;
    hands.Tap(p, at);
    return true;
  }
  return false;
}

bool FightPlayer::TryWeapons(const BotView& v, BotHands& hands) {
  const FightSight& f = v.fight;
  if (!f.weapon.seen || f.weapon.type.empty() || v.now < switchWaitUntil_) return false;
  // The switch shows the owned weapons in turn; the bot learns them once, then keeps the best.
  // It knows them all when the switch brings back one already seen, or changes nothing.
  if (!switchedFrom_.empty() && (f.weapon.type == switchedFrom_ || weapons_.count(f.weapon.type)))
    weaponsKnown_ = true;
  switchedFrom_.clear();
  weapons_[f.weapon.type] = WeaponWorth(f.weapon.type, f.weapon.damage);
  if (!f.changeWeapon.Ready() || !f.weapon.ready) return false;
  // Not while a blow is on: he is within reach of what is held.
  if (f.out && f.hittable && Reaches(f.weapon.type, f.line) && std::abs(f.cameraX - f.at.x) < kReach + 1)
    return false;
  std::string best = f.weapon.type;
  for (auto& [type, worth] : weapons_)
    if (worth > weapons_[best]) best = type;
  if (weaponsKnown_ && best == f.weapon.type) return false;
  hands.Tap(f.changeWeapon.screen, hands.EarliestTouch(v.now));
  switchedFrom_ = f.weapon.type;
  switchWaitUntil_ = v.now + 1.0;
  return true;
}

bool FightPlayer::FirePower(const BotView& v, BotHands& hands, BotNotes& notes) {
  const FightSight& f = v.fight;
  if (nextPowerAt_ < 0 || v.now < nextPowerAt_ || !f.shelf) return false;
  if (!f.shelfOpen) {
    // Opened only while he is out to be struck.
    if (!f.out || !f.shelf.Ready()) return false;
    hands.Tap(f.shelf.screen, hands.EarliestTouch(v.now));
    shelfOpenedAt_ = v.now;
    return true;
  }
  std::vector<const SeenPower*> ready;
  for (const SeenPower& p : f.powers)
    if (p.seen.Ready()) ready.push_back(&p);
  if (ready.empty()) {
    // A shelf that will not show its powers is closed again.
    if (v.now - shelfOpenedAt_ > 2 && f.shelf.Ready()) {
      hands.Tap(f.shelf.screen, hands.EarliestTouch(v.now));
      shelfOpenedAt_ = v.now;
      return true;
    }
    return false;
  }
  const SeenPower* p = ready[static_cast<size_t>(hands.random().Range(0, static_cast<int>(ready.size())))];
  hands.Tap(p->seen.screen, hands.EarliestTouch(v.now));
  notes.used[p->type]++;
  if (p->type == "OCCURACY") accuracyUntil_ = v.now + 30;
  nextPowerAt_ = v.now + hands.random().Range(kPowerGapMin, kPowerGapMax);
  return true;
}

}  // namespace zh
