/*
 * Turns a tap on one of the shelf's powers into its effect. OnTap runs the visible part first
 * (shelf, hand, sound) and then Fire, which picks the power from a table by the item's type.
 * Attack powers raise a flag on Zhovrak and stop him, while the bonuses switch a flag or the time
 * scale on and book their own end with Invoke. All these switches are static or belong to the
 * engine, not to one item, so they outlast a scene until an end method or ClearPowers puts them
 * back.
 */
#include "weapons/super_weapon.h"

#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_animator.h"
#include "platform/type_registry.h"
#include "weapons/flying_items.h"
#include "weapons/shelf_super.h"

namespace zh {

namespace {

// The power each type fires, in the order of the enumeration.
constexpr void (SuperWeapon::*kPowers[])() = {
    &SuperWeapon::SuperRocket,   &SuperWeapon::SuperNapalm,  &SuperWeapon::SuperLightning,
    &SuperWeapon::SuperBankir,   &SuperWeapon::SuperLiani,   &SuperWeapon::SuperOccuracy,
    &SuperWeapon::SuperTimeslow, &SuperWeapon::SuperSubzina, &SuperWeapon::SuperSpiderweb,
};
// Adding a name to the enumeration without a power here stops the build. The order is not checked:
// BANKIR has the value 3, so SuperBankir must stay at kPowers[3].
static_assert(std::size(kPowers) == EnumNames<SuperWeaponType>::names.size());

}  // namespace

void SuperWeapon::OnEnable() {
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
}

void SuperWeapon::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  // 0 means no subscription, so a second disable does not remove the same id twice.
  tapId_ = 0;
}

void SuperWeapon::OnTap(const GestureEvent& e) {
  // The listener is told of taps on other objects as well, so anything but a tap on this very item
  // is dropped here.
  if (e.Picked() != &object()) return;
  ShelfSuper* shelf = scene().FindComponent<ShelfSuper>();
  if (shelf && shelf->IsLive()) shelf->Close();
  ShowHand();
  // The sound is played through the shelf's mainGame, so without a shelf the power still fires,
  // but silently.
  if (shelf && shelf->mainGame) shelf->mainGame->PlaySFX(SFXPath);
  Fire();
}

void SuperWeapon::Fire() {
  const size_t i = static_cast<size_t>(type);
  // A type outside the enumeration fires nothing instead of reading past the table.
  if (i < std::size(kPowers)) (this->*kPowers[i])();
}

// Runs the hand through three steps of kHandTime each: 0.3 s up to y -1.6, 0.3 s held there from
// the moment the clip starts, and 0.3 s down in HideHand, about 0.9 s in all. Without a hand it
// does nothing, and the power fires all the same.
void SuperWeapon::ShowHand() {
  SceneObject* h = hand.get();
  if (!h) return;
  h->SetActive(true);
  SceneObject* fingers = h->children().empty() ? nullptr : h->children().front().get();
  if (fingers) fingers->SetActive(true);
  // The tween ends later, when the fingers may be gone, so the callback gets a reference it can
  // test and not the raw pointer.
  ObjectRef fingersRef = fingers ? fingers->Ref() : ObjectRef();
  Vec3 up = h->localPosition;
  up.y = kHandUp;
  scene().tweens().MoveTo(*h, up, AXIS_Y,
                          {.time = kHandTime,
                           .ease = ease::Linear,
                           .onComplete =
                               [this, fingersRef] {
                                 if (SceneObject* f = fingersRef.get())
                                   if (auto* clip = f->GetComponent<SpriteAnimator>()) clip->Play(clip->clip);
                                 // Booked even when there is no clip to play, otherwise the hand
                                 // would stay up.
                                 Invoke(&SuperWeapon::HideHand, kHandTime);
                               },
                           .owner = Handle()});
}

void SuperWeapon::HideHand() {
  SceneObject* h = hand.get();
  if (!h) return;
  ObjectRef ref = h->Ref();
  Vec3 down = h->localPosition;
  down.y = kHandDown;
  // The callback holds just the reference to the hand and not this component. The hand is switched
  // off only once it is down, so it does not vanish in view.
  scene().tweens().MoveTo(*h, down, AXIS_Y, {.time = kHandTime, .ease = ease::Linear, .onComplete = [ref] {
                                               if (SceneObject* o = ref.get()) o->SetActive(false);
                                             }});
}

// The flag goes up before the call, so it is already set while StopForSuper runs. It is set even
// when no live Zhovrak is found.
void SuperWeapon::Attack(bool& flag) {
  flag = true;
  Zhovrak* z = scene().FindComponent<Zhovrak>();
  if (z && z->IsLive()) z->StopForSuper();
}

void SuperWeapon::SuperRocket() { Attack(Zhovrak::isRocket); }
void SuperWeapon::SuperNapalm() { Attack(Zhovrak::isNapaln); }
void SuperWeapon::SuperLightning() { Attack(Zhovrak::isLightning); }
void SuperWeapon::SuperLiani() { Attack(Zhovrak::isLiani); }
void SuperWeapon::SuperSubzina() { Attack(Zhovrak::isFrozen); }
// The web holds him for a while, as the other attacks do, and costs him nothing.
void SuperWeapon::SuperSpiderweb() { Attack(Zhovrak::isWeb); }

void SuperWeapon::SuperBankir() {
  FlyingItems::isBankir = true;
  Invoke(&SuperWeapon::SuperBankirEnd, kBonusTime);
}

void SuperWeapon::SuperOccuracy() {
  FlyingItems::occuracyOn = true;
  Invoke(&SuperWeapon::SuperOccuracyEnd, kBonusTime);
}

void SuperWeapon::SuperTimeslow() {
  engine().SetTimeScale(kSlowScale);
  // The delay is in game seconds and the scale is read after it was lowered: 0.3 * 20 = 6 game
  // seconds, which at 0.3 speed last 20 real ones. Booked before SetTimeScale, the delay would
  // come out with the old scale.
  Invoke(&SuperWeapon::SuperTimeslowEnd, engine().timeScale() * kSlowTime);
}

void SuperWeapon::SuperBankirEnd() { FlyingItems::isBankir = false; }
void SuperWeapon::SuperOccuracyEnd() { FlyingItems::occuracyOn = false; }
void SuperWeapon::SuperTimeslowEnd() { engine().SetTimeScale(1); }

// Resets both bonus flags, the six flags that Attack is given and the time scale. A new power with
// a switch of its own needs its reset here too, or it would carry over into the next fight.
void SuperWeapon::ClearPowers(Engine& engine) {
  FlyingItems::isBankir = false;
  FlyingItems::occuracyOn = false;
  for (bool* flag : {&Zhovrak::isLiani, &Zhovrak::isFrozen, &Zhovrak::isLightning, &Zhovrak::isWeb,
                     &Zhovrak::isRocket, &Zhovrak::isNapaln})
    *flag = false;
  engine.SetTimeScale(1);
}

void SuperWeapon::Describe(TypeBuilder<SuperWeapon>& t) {
  t.Field("type", &SuperWeapon::type)
      .Field("hand", &SuperWeapon::hand)
      .Check([](const SuperWeapon& w, const Scene&) -> std::string {
        // An empty string means the item is set up properly. The missing hand has to be caught
        // first, since the next test reads its children.
        if (!w.hand) return "no firing hand";
        if (w.hand->children().empty() || !w.hand->children().front()->GetComponent<SpriteAnimator>())
          return "the hand \"" + w.hand->Path() + "\" needs a first child with a SpriteAnimator (its clip)";
        return "";
      })
      .Field("SFXPath", &SuperWeapon::SFXPath)
      .Method("SuperRocket", &SuperWeapon::SuperRocket)
      .Method("SuperNapalm", &SuperWeapon::SuperNapalm)
      .Method("SuperLightning", &SuperWeapon::SuperLightning)
      .Method("SuperBankir", &SuperWeapon::SuperBankir)
      .Method("SuperLiani", &SuperWeapon::SuperLiani)
      .Method("SuperOccuracy", &SuperWeapon::SuperOccuracy)
      .Method("SuperTimeslow", &SuperWeapon::SuperTimeslow)
      .Method("SuperSubzina", &SuperWeapon::SuperSubzina)
      .Method("SuperSpiderweb", &SuperWeapon::SuperSpiderweb)
      .Method("SuperBankirEnd", &SuperWeapon::SuperBankirEnd)
      .Method("SuperOccuracyEnd", &SuperWeapon::SuperOccuracyEnd)
      .Method("SuperTimeslowEnd", &SuperWeapon::SuperTimeslowEnd)
      .Method("HideHand", &SuperWeapon::HideHand);
}

}  // namespace zh
