/*
 * Builds a new picture of the running scene on each call to Look, from the scene's own objects.
 * When the scene has switched, Learn first caches handles to the parts worth watching, so the
 * per-look methods needn't search the scene again. The fight, the menu and the dialogs are then
 * read through those handles, and See measures single objects for them: place, touchability,
 * stillness and drift. See needs camera_ and the screen size set beforehand. It compares with
 * lastScreen_ and writes to nowScreen_, which Look swaps once everything has been read.
 */
#include "bot/bot_eyes.h"

#include <algorithm>
#include <cmath>

#include "bot/scene_reading.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

using namespace reading;

namespace {

// His pace is read over this much of the past.
constexpr double kTrailSeconds = 0.3;

// Where a finger would go for it: the middle of the part of its touch area that is in view.
Vec3 Middle(const SceneObject& o, const Camera* cam, int w, int h) {
  // An object without a collider has no touch area, so its own position has to do.
  auto* c = o.GetComponent<Collider>();
  if (!c) return o.Position();
  Bounds b = c->WorldBounds();
  if (!cam) return b.Center();
  Vec3 eye = cam->object().Position();
  // The area is clipped to the camera's rectangle. With the eye at x 0 and a half width of 8, an
  // area from -2 to 10 becomes -2 to 8, and the finger goes to 3 instead of 4.
  double hw = cam->HalfWidth(w, h), hh = cam->orthographicSize;
  Bounds seen = b;
  seen.min.x = std::max(b.min.x, eye.x - hw);
  seen.max.x = std::min(b.max.x, eye.x + hw);
  seen.min.y = std::max(b.min.y, eye.y - hh);
  seen.max.y = std::min(b.max.y, eye.y + hh);
  // The clipped box turns inside out when the area lies wholly outside the view. The true centre
  // is returned then, which keeps the point off the screen instead of inventing one at its edge.
  if (seen.min.x > seen.max.x || seen.min.y > seen.max.y) return b.Center();
  return seen.Center();
}

// Parts outlive a single look, so handles are stored instead of raw pointers, and the look methods
// test get() for null before using one.
std::vector<ComponentRef> Handles(const std::vector<Component*>& list) {
  std::vector<ComponentRef> out;
  for (Component* c : list) out.push_back(c->Handle());
  return out;
}

Component* Get(const ComponentRef& r) { return r.get(); }

ComponentRef FirstOf(const Scene& scene, const std::string& kind) {
  auto all = All(scene, kind);
  return all.empty() ? ComponentRef{} : all.front()->Handle();
}

}  // namespace

// Null both for a name the dialog doesn't have and for a button whose object is gone. The pointer
// leads into the view and must not be kept past the next Look.
const Seen* SeenDialog::Button(const std::string& name) const {
  auto it = buttons.find(name);
  return it == buttons.end() || !it->second ? nullptr : &it->second;
}

// The list has the top dialog last, so the search runs backwards. stillFor is above zero only for
// a dialog that LookAtDialogs found standing still, so one that is sliding is passed over for the
// one beneath it.
const SeenDialog* BotView::TopDialog() const {
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if (it->stillFor > 0) return &*it;
  return nullptr;
}

// Runs once per scene switch and fills a fresh Parts, so no handle of the previous scene survives.
// Parts the scene lacks stay empty. The store values read here, flight and damage, hold until the
// next switch.
void BotEyes::Learn(Engine& engine) {
  Parts p;
  p.scene = engine.sceneSwitches();
  const Scene& s = *scene_;
  p.main = FirstOf(s, "MainGame");
  p.menu = FirstOf(s, "MainMenu");
  p.levels = FirstOf(s, "LevelsWindow");
  p.market = FirstOf(s, "TonyaMarketLarge");
  p.upgrades = FirstOf(s, "UpgradesWindow");
  p.map = FirstOf(s, "MarketsWindow");
  p.dialogs = Handles(All(s, "AlertBase"));
  p.purses = Handles(All(s, "MoneyManager"));
  p.swipers = Handles(All(s, "CameraSwiper"));
  p.powers = Handles(All(s, "SuperWeapon"));
  p.marketItems = Handles(All(s, "TonyaItemLargeMarket"));
  p.skills = Handles(All(s, "UpgradeItem"));
  for (const ComponentRef& d : p.dialogs) {
    Parts::Dialog dialog{d, {}};
    Component* c = d.get();
    // A dialog's buttons are the things it points at that a finger can touch.
    for (const FieldInfo* f : c->type()->AllFields()) {
      // Fields with these two names never become buttons or labels, even when they point at
      // something with a collider.
      if (!f->visit || f->name == "pixel" || f->name == "main") continue;
      for (const ObjectRef& r : Objects(*c, f->name)) {
        // The collider is tested before the text, so an object with both counts as a button. The
        // first usable object settles the field, because LookAtDialogs keys its maps by field name
        // and has room for one entry per name.
        if (r && r->GetComponent<Collider>()) {
          dialog.buttons.push_back({f->name, r});
          if (Component* field = On(*r, "TextField")) {
            // What was typed is read from the text field's label, or from the touched object
            // itself when no label is set.
            ObjectRef label = Object(*field, "label");
            dialog.fields.push_back({f->name, label ? label : r});
          }
          break;
        }
        if (r && r->GetComponent<TextLabel>()) {
          dialog.labels.push_back({f->name, r});
          break;
        }
      }
    }
    p.dialogButtons.push_back(std::move(dialog));
  }
  // Outside a fight scene there is no main component, and everything below stays empty.
  if (Component* main = p.main.get()) {
    p.cover = Object(*main, "pixel");
    p.zhovrak = Object(*main, "zhovrak");
    p.dbl = Object(*main, "blueZhov");
    p.tired = Object(*main, "tired");
    p.back = Object(*main, "back");
    p.changeWeapon = Object(*main, "changeWeapon");
    p.shelf = Object(*main, "shelf");
    p.alcohol = Object(*main, "labelAlcohol");
    p.life = Object(*main, "lifesTitle");
    if (p.shelf)
      if (Component* shelf = On(*p.shelf, "ShelfSuper")) p.shelfPart = shelf->Handle();
    for (const ObjectRef& w : Objects(*main, "punchTypes"))
      if (Component* punch = w ? On(*w, "Punch") : nullptr)
        p.weapons.push_back({w, Text(*punch, "punchType"), punch->Handle()});
    for (const ObjectRef& i : Objects(*main, "farWeapons")) {
      Component* icon = i ? On(*i, "DroppedItems") : nullptr;
      if (!icon) continue;
      // The values follow the member order of Parts::Icon: no item name yet, a flight of 1 second,
      // then minY, which is -99 if the component has no such number. damage isn't listed and keeps
      // its default of 1.
      Parts::Icon seen{
          i, icon->Handle(), Objects(*icon, "objectsOnScene"), "", 1, Number(*icon, "minY", -99)};
      // An icon may name its lying items in a list, by a single reference, or both; they are
      // merged so that later code has one list to walk.
      if (ObjectRef one = Object(*icon, "objectOnScene")) seen.lying.push_back(one);
      for (const ObjectRef& l : seen.lying)
        if (Component* item = l ? On(*l, "WeaponOnScene") : nullptr) {
          // The first lying object with a WeaponOnScene part gives the icon its store name, and
          // the search stops there.
          seen.item = Text(*item, "nameInPlayerPrefs");
          // The flight time the market shows for the item; the always-owned one flies in a second.
          if (!Flag(*item, "isDefault") && !seen.item.empty())
            seen.flight = std::max(1, engine.store().GetInt(seen.item + "Speed", 1));
          // A stored 0 is raised to 1, as with the flight. Damage is read for the always-owned
          // item too, while its flight is not.
          if (!seen.item.empty()) seen.damage = std::max(1, engine.store().GetInt(seen.item + "Damage", 1));
          break;
        }
      p.icons.push_back(std::move(seen));
    }
    // The layout of the lines is the scene's: the heights he walks at and where each line ends.
    if (Component* walker = p.zhovrak ? On(*p.zhovrak, "Zhovrak") : nullptr)
      for (const Json& l : Value(*walker, "runningLines")) {
        // Borders are coordinate lists: entry 1 is y, entry 0 is x. Both vectors grow together, so
        // one index means the same line in each, and FightSight's line is that index.
        p.lineHeights.push_back(l["leftBorder"][1].get<double>());
        p.lineEnds.push_back(l["rightBorder"][0].get<double>());
      }
  }
  // This also empties the camera and tilt handles, so Look must fetch the camera after calling
  // Learn, not before.
  parts_ = std::move(p);
}

// A null object gives an empty Seen that tests false, so callers can pass a missing part straight
// in. Without a camera touchable stays false, and so Ready is false as well.
Seen BotEyes::See(const SceneObject* o) {
  Seen s;
  if (!o) return s;
  s.object = o->Ref();
  const int w = view_.screenW, h = view_.screenH;
  s.world = Middle(*o, camera_, w, h);
  s.screen = camera_ ? camera_->WorldToScreen(s.world, w, h) : Vec2{};
  s.onScreen =
      o->activeInHierarchy() && s.screen.x >= 0 && s.screen.y >= 0 && s.screen.x <= w && s.screen.y <= h;
  auto* col = o->GetComponent<Collider>();
  // A ray from the camera through the point must hit this object's own collider first. If another
  // collider lies in front, the finger would touch that one, and touchable stays false.
  if (camera_ && col && col->Hittable() && s.onScreen) {
    Vec3 at = camera_->ScreenToWorld(s.screen, w, h);
    RayHit hit = RaycastZ(scene_->colliders(), at.x, at.y, camera_->object().Position().z, 1000);
    s.touchable = hit.collider && &hit.collider->object() == o;
  }
  // The position goes into the new map while comparisons use the old one, so looking at the same
  // object twice in one look gives the same answer both times.
  nowScreen_[o] = s.screen;
  auto it = lastScreen_.find(o);
  // Still means less than half a pixel of movement on each axis: 100.0 to 100.4 passes, 100.0 to
  // 100.6 doesn't. An object that wasn't measured at the last look has nothing to compare with and
  // is never still.
  s.still = it != lastScreen_.end() && std::abs(it->second.x - s.screen.x) < 0.5 &&
            std::abs(it->second.y - s.screen.y) < 0.5;
  // lastLook_ still holds the previous look's time here. A move of 10 pixels in 1/30 second gives
  // a drift of 300 pixels a second; a gap near zero is skipped to avoid dividing by it.
  double dt = view_.now - lastLook_;
  if (it != lastScreen_.end() && dt > 1e-6)
    s.drift = {(s.screen.x - it->second.x) / dt, (s.screen.y - it->second.y) / dt};
  return s;
}

// The returned reference is to view_, which the next call overwrites. Positions, dialog times,
// Zhovrak's trail and the last camera x are kept outside the view, since they must carry over from
// look to look.
const BotView& BotEyes::Look(Engine& engine) {
  engine_ = &engine;
  scene_ = engine.scene();
  double now = engine.clock().realTime;
  view_ = BotView{};
  view_.now = now;
  view_.dt = engine.clock().realDelta;
  view_.screenW = engine.screenWidth();
  view_.screenH = engine.screenHeight();
  nowScreen_.clear();
  if (scene_) {
    // The camera can go away without a scene switch, so it is checked separately and fetched again
    // without relearning the rest. If none is found, the search repeats at each look.
    if (parts_.scene != engine.sceneSwitches() || !parts_.camera.get() || !parts_.camera.get()->IsLive()) {
      if (parts_.scene != engine.sceneSwitches()) Learn(engine);
      Camera* cam = scene_->MainCamera();
      parts_.camera = cam ? cam->Handle() : ComponentRef{};
      parts_.cameraTilt =
          cam && On(cam->object(), "CameraAcc") ? On(cam->object(), "CameraAcc")->Handle() : ComponentRef{};
    }
    // The cast holds because only handles taken from MainCamera are stored here. An empty handle
    // gives null, which the code below tests for.
    camera_ = static_cast<const Camera*>(parts_.camera.get());
    view_.scene = scene_->name();
    if (Component* main = Get(parts_.main); main && main->IsLive()) LookAtFight();
    if (Component* menu = Get(parts_.menu); menu && menu->IsLive()) LookAtMenu(*menu);
    LookAtDialogs();
  }
  // Must come after the last See of this look; swapped sooner, objects would be compared with
  // themselves and all seem still.
  lastScreen_.swap(nowScreen_);
  lastLook_ = now;
  return view_;
}

// Start times are collected in a new map that replaces the old one at the end. A dialog that moved
// or closed is not carried over, so its count begins again.
void BotEyes::LookAtDialogs() {
  std::map<std::string, double> since;
  for (const Parts::Dialog& dialog : parts_.dialogButtons) {
    Component* c = dialog.dialog.get();
    if (!c || !c->IsLive()) continue;
    SeenDialog d;
    d.kind = c->type()->name;
    d.object = c->object().Ref();
    for (const auto& [name, button] : dialog.buttons) d.buttons[name] = See(button.get());
    for (const auto& [name, label] : dialog.labels)
      if (label && label->activeInHierarchy()) d.texts[name] = LabelText(label.get());
    for (const auto& [name, label] : dialog.fields) {
      const auto* l = label ? label->GetComponent<TextLabel>() : nullptr;
      // A shown field gets an entry even if its text is empty, which tells an empty field from one
      // that is hidden.
      if (!l || !label->activeInHierarchy()) continue;
      // A hint is drawn faint; the caret blinks at the end of what was typed.
      std::string text = l->color.a < 0.75f ? "" : l->text;
      if (!text.empty() && text.back() == '|') text.pop_back();
      d.typed[name] = text;
    }
    // A dialog is read once it stands still in view: the one whose own object is not sliding.
    Seen self = See(&c->object());
    // The address is part of the key so that two dialogs of the same kind keep separate times.
    std::string key = d.kind + "@" + std::to_string(reinterpret_cast<uintptr_t>(&c->object()));
    if (self.still) {
      auto it = dialogSince_.find(key);
      double from = it == dialogSince_.end() ? view_.now : it->second;
      since[key] = from;
      // The first still look would give 0, which TopDialog takes as not standing, so it is raised
      // to 1e-6. First still at 10.0 gives 1e-6; at 10.1 it gives 0.1.
      d.stillFor = std::max(1e-6, view_.now - from);
    }
    view_.dialogs.push_back(std::move(d));
  }
  dialogSince_.swap(since);
}

// The first live purse whose visible label is made of digits alone gives the count. A label such
// as "+50" is passed over for the next purse, and -1 means no counter could be read.
int BotEyes::CoinsShown() const {
  for (const ComponentRef& r : parts_.purses) {
    Component* c = r.get();
    if (!c || !c->IsLive()) continue;
    ObjectRef label = Object(*c, "label");
    if (!label || !label->activeInHierarchy()) continue;
    std::string text = LabelText(label.get());
    if (!text.empty() &&
        std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      return std::atoi(text.c_str());
  }
  return -1;
}

void BotEyes::LookAtFight() {
  FightSight& f = view_.fight;
  f.present = true;
  f.covered = parts_.cover && parts_.cover->activeInHierarchy();
  if (camera_) {
    f.cameraX = camera_->object().Position().x;
    f.halfHeight = camera_->orthographicSize;
    f.halfWidth = camera_->HalfWidth(view_.screenW, view_.screenH);
    double dt = view_.now - lastLook_;
    // The camera going from 1.0 to 1.1 in 0.05 seconds gives 2 units a second. After a gap of 0.2
    // seconds or more the old position says little about the present speed, so it reads as 0.
    f.cameraVx = dt > 1e-6 && dt < 0.2 ? (f.cameraX - lastCameraX_) / dt : 0;
    lastCameraX_ = f.cameraX;
    if (Component* tilt = parts_.cameraTilt.get()) f.panReach = Number(*tilt, "maxX", 0);
  }
  f.coins = CoinsShown();
  f.alcohol = std::atoi(LabelText(parts_.alcohol.get()).c_str());
  std::string life = LabelText(parts_.life.get());
  // An empty label leaves the default of 100, so a gauge that can't be read isn't taken for a life
  // of 0.
  if (!life.empty()) f.life = std::atof(life.c_str());
  LookAtZhovrak();
  LookAtWeapons();
}

void BotEyes::LookAtZhovrak() {
  FightSight& f = view_.fight;
  f.duel = parts_.dbl && parts_.dbl->activeInHierarchy();
  f.lineHeights = parts_.lineHeights;
  f.lineEnds = parts_.lineEnds;
  // Positions from another scene would give a false pace, so the trail starts anew with the scene.
  if (scene_ != trailScene_) {
    trail_.clear();
    trailScene_ = scene_;
  }
  SceneObject* z = parts_.zhovrak.get();
  f.out = Shown(z);
  // While he is hidden the trail is dropped, so his coming out elsewhere isn't read as a very fast
  // run. The fields below keep their defaults, with line at -1.
  if (!f.out) {
    trail_.clear();
    return;
  }
  auto* mesh = z->GetComponent<MeshCollider>();
  // Without a mesh collider his body shrinks to a point and hittable stays false.
  f.body = mesh ? mesh->WorldBounds() : Bounds{z->Position(), z->Position()};
  f.at = f.body.Center();
  f.hittable = mesh && mesh->enabled();
  // The line he is on: the one whose height his feet are nearest.
  double feet = z->Position().y, best = 1e9;
  for (size_t i = 0; i < f.lineHeights.size(); ++i)
    if (std::abs(f.lineHeights[i] - feet) < best) {
      best = std::abs(f.lineHeights[i] - feet);
      f.line = static_cast<int>(i);
    }
  trail_.push_back({view_.now, z->Position().x});
  while (trail_.size() > 2 && trail_.front().first < view_.now - kTrailSeconds) trail_.erase(trail_.begin());
  // The pace is taken across the whole trail: from x 1.0 to 1.6 in 0.3 seconds gives 2. The
  // trimming leaves at least two points, so a slow look still yields a pace; a single point has no
  // span and gives 0.
  double span = trail_.back().first - trail_.front().first;
  f.vx = span > 1e-6 ? (trail_.back().second - trail_.front().second) / span : 0;
}

void BotEyes::LookAtWeapons() {
  FightSight& f = view_.fight;
  // A sign scaled down to 0.3 or less doesn't count as shown. The size is taken without its sign,
  // so a mirrored one counts too.
  f.tired = parts_.tired && parts_.tired->activeInHierarchy() && std::abs(parts_.tired->localScale.x) > 0.3;
  f.pause = See(parts_.back.get());
  f.changeWeapon = See(parts_.changeWeapon.get());
  for (const Parts::Weapon& w : parts_.weapons) {
    Component* punch = w.punch.get();
    if (!punch || !w.object || !w.object->activeInHierarchy()) continue;
    f.weapon.seen = See(w.object.get());
    f.weapon.type = w.type;
    f.weapon.damage = Number(*punch, "damage", 0);
    auto* box = w.object->GetComponent<Collider>();
    // Only the weapon's own collider decides this, not whether something covers it or whether it
    // moves; seen tells those.
    f.weapon.ready = box && box->Hittable();
    break;
  }
  for (const Parts::Icon& i : parts_.icons) {
    // Lying items are gathered before the icon's own visibility is tested, so they are reported
    // even while their icon is hidden.
    for (const ObjectRef& l : i.lying)
      if (l && l->activeInHierarchy()) {
        Seen s = See(l.get());
        if (s.onScreen) f.lying.push_back(s);
      }
    if (!i.object || !i.object->activeInHierarchy()) continue;
    SeenIcon seen;
    seen.seen = See(i.object.get());
    seen.item = i.item;
    seen.flight = i.flight;
    seen.damage = i.damage;
    seen.minY = i.minY;
    // An icon growing in place has a fixed middle and would pass as still, so its scale must also
    // be above 0.9.
    seen.ready = seen.seen.touchable && seen.seen.still && std::abs(i.object->localScale.x) > 0.9;
    f.icons.push_back(seen);
  }
  // With the shelf hidden, no powers are listed at all.
  if (parts_.shelf && parts_.shelf->activeInHierarchy()) {
    f.shelf = See(parts_.shelf.get());
    if (Component* s = parts_.shelfPart.get()) f.shelfOpen = Flag(*s, "isOpen");
    for (const ComponentRef& r : parts_.powers) {
      Component* p = r.get();
      if (!p || !p->IsLive()) continue;
      SeenPower power{See(&p->object()), Text(*p, "type")};
      f.powers.push_back(power);
    }
  }
}

void BotEyes::LookAtMenu(Component& menu) {
  MenuSight& m = view_.menu;
  m.present = true;
  ObjectRef cover = Object(menu, "pixel");
  m.covered = cover && cover->activeInHierarchy();
  m.coins = CoinsShown();
  if (camera_) m.halfWidth = camera_->HalfWidth(view_.screenW, view_.screenH);
  m.play = See(Object(menu, "play").get());
  m.back = See(Object(menu, "generalBack").get());
  for (const char* place : {"zhova_house", "tonya_house", "yoga_house", "lake_soon", "field_soon"})
    if (ObjectRef o = Object(menu, place); o && o->activeInHierarchy()) m.places[place] = See(o.get());
  if (Component* map = parts_.map.get()) {
    ObjectRef all = Object(*map, "all");
    // Set before the swipers are read, because the search for a drag point below is skipped while
    // the map isn't shown.
    m.mapShown = all && all->activeInHierarchy();
    m.lakeLocked = Shown(Object(*map, "lake_locked").get());
    m.fieldLocked = Shown(Object(*map, "field_locked").get());
  }
  for (const ComponentRef& r : parts_.swipers) {
    Component* swiper = r.get();
    if (!swiper || !swiper->IsLive()) continue;
    m.mapBackground = See(Object(*swiper, "background").get());
    m.mapReach = Number(*swiper, "maxX", 0);
    m.mapCameraX = swiper->object().Position().x;
    // A drag pans the map only when it starts on the backdrop: a point high in the sky, where no
    // house is, found as a finger would find it.
    SceneObject* back = m.mapBackground.object.get();
    if (!back || !camera_ || !m.mapShown) continue;
    for (double fy : {0.12, 0.2, 0.3, 0.9})
      for (double fx : {0.5, 0.3, 0.7}) {
        Vec2 at{view_.screenW * fx, view_.screenH * fy};
        Vec3 w = camera_->ScreenToWorld(at, view_.screenW, view_.screenH);
        RayHit hit = RaycastZ(scene_->colliders(), w.x, w.y, camera_->object().Position().z, 1000);
        // The first point that hits the backdrop is kept and later ones don't replace it. On a
        // 1280 by 720 screen the first try is at 640, 86.4.
        if (!m.canSwipe && hit.collider && &hit.collider->object() == back) {
          m.canSwipe = true;
          m.swipeFrom = at;
        }
      }
  }
  const char* sheets[] = {"m8", "m9", "o10"};
  for (int i = 0; i < 3; ++i)
    if (ObjectRef o = Object(menu, sheets[i]); o && o->activeInHierarchy()) m.sheets[i] = See(o.get());
  if (Component* levels = parts_.levels.get()) {
    const char* icons[] = {"house_icon", "lake_icon", "field_icon"};
    for (int i = 0; i < 3; ++i)
      if (ObjectRef o = Object(*levels, icons[i]); o && o->activeInHierarchy()) m.levelsLocation = i;
  }
  LookAtMarket();
  LookAtSkills();
}

// With the market closed the view keeps its defaults: no tabs, no items and marketTab at -1.
void BotEyes::LookAtMarket() {
  MenuSight& m = view_.menu;
  Component* market = parts_.market.get();
  if (!market) return;
  ObjectRef top = Object(*market, "topPart");
  m.marketOpen = top && top->activeInHierarchy();
  if (!m.marketOpen) return;
  const char* tabs[] = {"weaponBtn", "levelsBtn", "superBtn"};
  for (int i = 0; i < 3; ++i)
    if (ObjectRef o = Object(*market, tabs[i]); o && o->activeInHierarchy()) m.tabs[i] = See(o.get());
  // The shown page's tab is the one missing from the active buttons: with tabs 0 and 2 seen, the
  // page is 1. Any other number of visible tabs leaves the page unknown.
  if (m.tabs.size() == 2)
    for (int i = 0; i < 3; ++i)
      if (!m.tabs.count(i)) m.marketTab = i;
  for (const ComponentRef& r : parts_.marketItems) {
    Component* c = r.get();
    if (!c || !c->IsLive()) continue;
    SeenMarketItem it;
    it.seen = See(&c->object());
    it.item = Text(*c, "nameInPlayerPrefs");
    it.thrown = Flag(*c, "farWeapon");
    it.super = Flag(*c, "isSuper");
    // What the item shows: its lock, its pips.
    it.bought = Flag(*c, "isBought");
    it.level = static_cast<int>(Number(*c, "currentUpgrade", 0));
    Json ups = Value(*c, "pricesForUpgrades");
    // A bought item shows its next upgrade: at level 1 with prices 100, 200 and 300 that is 200.
    // At level 3 the list has run out and the price is 0. An item not yet bought shows its buying
    // price.
    it.price =
        it.bought ? (ups.is_array() && it.level < static_cast<int>(ups.size()) ? ups[it.level].get<int>() : 0)
                  : static_cast<int>(Number(*c, "priceInCoins", 0));
    for (const Json& d : Value(*c, "damages")) it.damages.push_back(d.get<int>());
    for (const Json& s : Value(*c, "speed")) it.speeds.push_back(s.get<int>());
    Json group = Value(*c, "weaponType");
    // The position in this list is the group number, so the order matters. A type that isn't
    // listed leaves group at 0, the same as HOUSE.
    const char* groups[] = {"HOUSE", "LAKE", "FIELD", "ARM_NEAR", "ARM_FAR", "SUPER"};
    for (int g = 0; g < 6; ++g)
      if (group == groups[g]) it.group = g;
    m.items.push_back(std::move(it));
  }
}

void BotEyes::LookAtSkills() {
  MenuSight& m = view_.menu;
  Component* window = parts_.upgrades.get();
  if (!window) return;
  ObjectRef other = Object(*window, "other");
  m.upgradesOpen = other && other->activeInHierarchy();
  if (!m.upgradesOpen) return;
  m.earn = See(Object(*window, "earn_btn").get());
  for (const ComponentRef& r : parts_.skills) {
    Component* c = r.get();
    if (!c || !c->IsLive()) continue;
    SeenSkill s;
    s.seen = See(&c->object());
    s.plus = See(Object(*c, "plus").get());
    s.type = Text(*c, "type");
    // The level isn't read from a number but counted from the pips that are lit, as a player
    // would.
    for (const ObjectRef& pip : Objects(*c, "up"))
      if (pip && pip->activeInHierarchy()) s.level++;
    // A plus button with no written price gives 0.
    std::string price = LabelText(Object(*c, "plus_title").get());
    s.price = price.empty() ? 0 : std::atoi(price.c_str());
    m.skills.push_back(std::move(s));
  }
}

}  // namespace zh
