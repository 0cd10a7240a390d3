#include "bot/menu_player.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "bot/bot_hands.h"
#include "bot/bot_notes.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace zh {

namespace {

// A window or dialog is looked at this long before it is answered; after a tap, the next look.
constexpr double kRead = 0.6;
constexpr double kPauseMin = 0.4, kPauseMax = 1.0;
// The address the bot leaves for the e-mail reward.
constexpr const char* kAddress = "tamsa@derevnya.ru";
// Tries at the address before the reward is left alone.
constexpr int kMailTries = 3;

// How many of his lines a melee weapon reaches, as its description in the market says.
int Reach(const std::string& item) {
  if (item == "Glove") return 3;
  if (item == "Mop" || item == "Broom") return 2;
  return 1;
}

const char* Place(int location) {
  static const char* places[] = {"zhova_house", "lake_soon", "field_soon"};
  return places[std::clamp(location, 0, 2)];
}

// The skills in the order a player trains them: harder blows, faster, longer, then the rest.
const char* kSkillOrder[] = {"STRENGTH", "SPEED", "ENDURANCE", "GUARD", "SUPER_PUNCH"};

}  // namespace

std::vector<MenuPlayer::Wish> MenuPlayer::Wishes(const BotNotes& notes) {
  std::vector<Wish> out;
  // 1. The thrown items of the place it fights in next: each hit also pays.
  std::vector<const Ware*> items;
  for (auto& [name, w] : notes.market)
    if (w.thrown && !w.super && !w.bought && w.group == notes.location) items.push_back(&w);
  std::sort(items.begin(), items.end(), [](const Ware* a, const Ware* b) { return a->price < b->price; });
  for (const Ware* w : items) out.push_back({w->item, false, w->price});
  // 2. A melee weapon that reaches more of him than the best one owned.
  double best = 10;  // the bare fist
  for (auto& [name, w] : notes.market)
    if (!w.thrown && !w.super && w.bought && !w.damages.empty())
      best = std::max(best, static_cast<double>(w.damages[std::min<size_t>(w.level, w.damages.size() - 1)]) *
                                Reach(w.item));
  const Ware* melee = nullptr;
  for (auto& [name, w] : notes.market) {
    if (w.thrown || w.super || w.bought || w.damages.empty()) continue;
    double worth = w.damages[0] * Reach(w.item);
    if (worth > best && (!melee || worth > melee->damages[0] * Reach(melee->item))) melee = &w;
  }
  if (melee) out.push_back({melee->item, false, melee->price});
  // 3. The skill least trained.
  const Skill* skill = nullptr;
  for (const char* kind : kSkillOrder) {
    auto it = notes.skills.find(kind);
    if (it == notes.skills.end() || it->second.level >= 5) continue;
    if (!skill || it->second.level < skill->level) skill = &it->second;
  }
  if (skill) out.push_back({skill->type, true, skill->price});
  // 4. The cheapest next level of what it owns and uses here.
  const Ware* upgrade = nullptr;
  for (auto& [name, w] : notes.market) {
    if (w.super || !w.bought || w.level >= 3 || w.price <= 0) continue;
    if (w.thrown && w.group != notes.location) continue;
    if (!upgrade || w.price < upgrade->price) upgrade = &w;
  }
  if (upgrade) out.push_back({upgrade->item, false, upgrade->price});
  return out;
}

const MenuPlayer::Wish* MenuPlayer::Affordable(const std::vector<Wish>& wishes, int coins, bool skill) {
  for (size_t i = 0; i < wishes.size() && i < 2; ++i)
    if (wishes[i].skill == skill && wishes[i].price > 0 && wishes[i].price <= coins) return &wishes[i];
  return nullptr;
}

void MenuPlayer::PlanShopping(BotNotes& notes) {
  std::vector<Wish> wishes = Wishes(notes);
  notes.nextMarketPrice = notes.nextSkillPrice = 0;
  for (size_t i = 0; i < wishes.size() && i < 2; ++i) {
    int& price = wishes[i].skill ? notes.nextSkillPrice : notes.nextMarketPrice;
    if (price == 0 || wishes[i].price < price) price = wishes[i].price;
  }
}

void MenuPlayer::Tap(const Seen& s, const BotView& v, BotHands& hands) {
  double at = hands.EarliestTouch(v.now);
  hands.Tap(s.screen, at);
  waitUntil_ = at + hands.random().Range(kPauseMin, kPauseMax);
}

void MenuPlayer::Remember(const MenuSight& m, BotNotes& notes) {
  if (m.coins >= 0) notes.coins = m.coins;
  if (m.marketOpen && m.marketTab >= 0 && !m.items.empty()) {
    notes.marketTabsSeen.insert(m.marketTab);
    for (const SeenMarketItem& it : m.items) {
      if (it.item.empty()) continue;
      Ware& w = notes.market[it.item];
      w = Ware{it.item,   m.marketTab, it.group, it.thrown,  it.super,
               it.bought, it.level,    it.price, it.damages, it.speeds};
    }
    notes.marketSeen = notes.marketTabsSeen.count(0) && notes.marketTabsSeen.count(1);
  }
  if (m.upgradesOpen && !m.skills.empty()) {
    for (const SeenSkill& s : m.skills) notes.skills[s.type] = Skill{s.type, s.level, s.price};
    notes.skillsSeen = true;
  }
  PlanShopping(notes);
}

void MenuPlayer::Play(const BotView& v, BotHands& hands, BotNotes& notes, Engine& engine) {
  const MenuSight& m = v.menu;
  Remember(m, notes);
  if (hands.Busy() || m.covered || v.now < waitUntil_) return;
  if (const SeenDialog* d = v.TopDialog()) {
    if (d->stillFor >= kRead) Answer(*d, v, hands, notes, engine);
    return;
  }
  if (v.AnyDialog()) return;
  if (m.marketOpen) return Shop(v, hands, notes);
  if (m.upgradesOpen) return Train(v, hands, notes);
  if (!m.sheets.empty()) return ChooseCostume(v, hands, notes);
  if (m.mapShown) return GoOn(v, hands, notes);
  if (m.play.Ready()) Tap(m.play, v, hands);
}

bool MenuPlayer::Answer(const SeenDialog& d, const BotView& v, BotHands& hands, BotNotes& notes,
                        Engine& engine) {
  auto press = [&](const char* name) {
    const Seen* b = d.Button(name);
    if (!b || !b->Ready()) return false;
    Tap(*b, v, hands);
    return true;
  };
  if (d.kind == "AlertGet100") return press("getBtn");
  if (d.kind == "AlertRateUs") return press("later_btn");
  if (d.kind == "AlertADMoney") return press("ok_btn");
  if (d.kind == "AlertOpenNewScene") {
    // Locations come with the wins; coins go on weapons.
    if (lastPlace_ > 0) notes.locked.insert(lastPlace_);
    return press("close");
  }
  if (d.kind == "AlertUpgrageOrBuy") {
    auto price = d.texts.find("priceLabel");
    int cost = price == d.texts.end() ? 0 : std::atoi(price->second.c_str());
    if (!pending_.empty() && cost > 0 && cost <= notes.coins && press("buy_by_coins_btn")) {
      pending_.clear();
      return true;
    }
    pending_.clear();
    return press("close");
  }
  if (d.kind == "AlertEarnMoney") {
    // The share links open the system's browser: only where that is allowed.
    if (notes.mayOpenLinks && (press("fb_share_btn") || press("tw_share_btn"))) return true;
    const Seen* mail = d.Button("mail_btn");
    auto field = d.typed.find("emailInputField");
    if (mail && mail->Ready() && field != d.typed.end() && mailTries_ < kMailTries) {
      // The field first, for the keyboard; then the address, once the field has it; then send.
      if (field->second == kAddress) {
        ++mailTries_;
        return press("mail_btn");
      }
      if (!fieldTapped_) {
        fieldTapped_ = press("emailInputField");
        return fieldTapped_;
      }
      fieldTapped_ = false;
      ++mailTries_;
      engine.input().Text(kAddress);
      waitUntil_ = v.now + hands.random().Range(kPauseMin, kPauseMax);
      return true;
    }
    return press("close");
  }
  return false;
}

void MenuPlayer::Shop(const BotView& v, BotHands& hands, BotNotes& notes) {
  const MenuSight& m = v.menu;
  // Both pages of weapons are looked at before anything is bought.
  for (int tab : {0, 1})
    if (!notes.marketTabsSeen.count(tab)) {
      if (auto it = m.tabs.find(tab); it != m.tabs.end() && it->second.Ready()) Tap(it->second, v, hands);
      return;
    }
  const std::vector<Wish> wishes = Wishes(notes);
  const Wish* wish = Affordable(wishes, notes.coins, false);
  if (!wish) {
    if (m.back.Ready()) Tap(m.back, v, hands);
    return;
  }
  const Ware& ware = notes.market[wish->what];
  if (ware.tab != m.marketTab) {
    if (auto it = m.tabs.find(ware.tab); it != m.tabs.end() && it->second.Ready()) Tap(it->second, v, hands);
    return;
  }
  for (const SeenMarketItem& it : m.items)
    if (it.item == wish->what && it.seen.Ready()) {
      pending_ = it.item;
      Tap(it.seen, v, hands);
      return;
    }
}

void MenuPlayer::Train(const BotView& v, BotHands& hands, BotNotes& notes) {
  const MenuSight& m = v.menu;
  if (!notes.earnTried && m.earn.Ready()) {
    notes.earnTried = true;
    Tap(m.earn, v, hands);
    return;
  }
  const std::vector<Wish> wishes = Wishes(notes);
  const Wish* wish = Affordable(wishes, notes.coins, true);
  if (!wish) {
    if (m.back.Ready()) Tap(m.back, v, hands);
    return;
  }
  for (const SeenSkill& s : m.skills) {
    if (s.type != wish->what) continue;
    // The price button shows once the skill is picked.
    if (s.plus.Ready())
      Tap(s.plus, v, hands);
    else if (s.seen.Ready())
      Tap(s.seen, v, hands);
    return;
  }
}

int MenuPlayer::Destination(const MenuSight& m, const BotNotes& notes) const {
  // The first open location with a costume it has not beaten; all beaten, the furthest open one.
  auto open = [&](int location) {
    if (location == 0) return true;
    bool locked = location == 1 ? m.lakeLocked : m.fieldLocked;
    return !locked && !notes.locked.count(location) && m.places.count(Place(location)) > 0;
  };
  int furthest = 0;
  for (int location = 0; location < 3; ++location) {
    if (!open(location)) continue;
    furthest = location;
    for (int costume = 0; costume < 3; ++costume)
      if (!notes.beaten.count(location * 3 + costume)) return location;
  }
  return furthest;
}

void MenuPlayer::GoOn(const BotView& v, BotHands& hands, BotNotes& notes) {
  const MenuSight& m = v.menu;
  bool market = !notes.marketSeen || Affordable(Wishes(notes), notes.coins, false);
  bool yard = !notes.skillsSeen || Affordable(Wishes(notes), notes.coins, true);
  int location = Destination(m, notes);
  const char* place = market ? "tonya_house" : yard ? "yoga_house" : Place(location);
  auto it = m.places.find(place);
  if (it == m.places.end()) return;
  const Seen& target = it->second;
  if (!target.onScreen || std::abs(target.world.x - m.mapCameraX) > m.halfWidth - 1.0) {
    // The map is wider than the screen: a drag on its backdrop brings the place into view.
    if (!m.canSwipe || v.now - swipedAt_ < 0.8) return;
    double ppu = v.screenH / 10.0;
    double dx = std::clamp((target.world.x - m.mapCameraX) * ppu, -0.7 * v.screenW, 0.7 * v.screenW);
    double from = std::clamp(m.swipeFrom.x + dx / 2, 0.15 * v.screenW, 0.85 * v.screenW);
    double at = hands.EarliestTouch(v.now);
    hands.Drag({from, m.swipeFrom.y}, {from - dx, m.swipeFrom.y}, 0.35, at);
    swipedAt_ = at + 0.5;
    waitUntil_ = at + 0.6;
    return;
  }
  if (!target.Ready()) return;
  if (!market && !yard) {
    notes.location = location;
    lastPlace_ = location;
  }
  Tap(target, v, hands);
}

void MenuPlayer::ChooseCostume(const BotView& v, BotHands& hands, BotNotes& notes) {
  const MenuSight& m = v.menu;
  if (m.levelsLocation >= 0 && m.levelsLocation != notes.location) {
    if (m.back.Ready()) Tap(m.back, v, hands);
    return;
  }
  // A sheet opens once the one before it is beaten: what the sheets show is what is beaten.
  for (const auto& [costume, seen] : m.sheets)
    if (costume > 0) notes.beaten.insert(notes.location * 3 + costume - 1);
  // The sheets open as costumes are beaten: the first open one it has not beaten. With all of them
  // beaten, the map for the next place (the window a win comes back to is this one); with the whole
  // game beaten, the last sheet again.
  auto chosen = m.sheets.end();
  for (auto it = m.sheets.begin(); it != m.sheets.end(); ++it)
    if (!notes.beaten.count(notes.location * 3 + it->first)) {
      chosen = it;
      break;
    }
  if (chosen == m.sheets.end()) {
    if (notes.beaten.size() < 9) {
      if (m.back.Ready()) Tap(m.back, v, hands);
      return;
    }
    chosen = std::prev(m.sheets.end());
  }
  int costume = chosen->first;
  const Seen& sheet = chosen->second;
  if (!sheet.Ready()) return;
  notes.costume = costume;
  Tap(sheet, v, hands);
}

}  // namespace zh
