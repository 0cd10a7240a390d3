// Zhovrak's hiding places: the house's, which the walker shares, and the field's and the lake's.
#include "enemy/zhovrak.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

using Place = Zhovrak::HidingPlace;
using HideKind = Place::Kind;
// Short names that keep the rows below readable. In that table the BEHIND rows name the cover
// object he goes behind, while the FREEZE rows have none and pass nullptr.
constexpr Direction L = Direction::LEFT;
constexpr Direction R = Direction::RIGHT;

// The field's and the lake's places dash to the borders of the line he hid from.
constexpr Place kOutdoorPlaces[] = {
    {"HideTelega", "AppearTelega", HideKind::BEHIND, L, false, &Zhovrak::behindTelega, false},
    {"HidePugalo", "AppearPugalo", HideKind::BEHIND, L, false, &Zhovrak::behindPugalo, false},
    {"HideBarrel", "AppearBarrel", HideKind::BEHIND, R, false, &Zhovrak::behindBarrel, false},
    {"Lake_HideFarIsland", "Lake_AppearFarIsland", HideKind::FREEZE, L, false, nullptr, false},
    {"Lake_HideFarBoat", "Lake_AppearFarBoat", HideKind::FREEZE, R, false, nullptr, false},
    {"Lake_HideMiddleBarrel", "Lake_AppearMiddleBarrel", HideKind::FREEZE, R, false, nullptr, false},
    {"Lake_HideMiddleBoat", "Lake_AppearMiddleBoat", HideKind::FREEZE, L, false, nullptr, false},
};

}  // namespace

void Zhovrak::DescribeHidingPlaces(TypeBuilder<Zhovrak>& t) {
  // Both tables join one family and share the same two handlers. Each row supplies two names, so
  // "HideTelega" leads to Hide and "AppearTelega" to Appear, both with that row; a new place of a
  // known kind needs only a new row.
  t.Family(kHidingFamily, HousePlaces<Zhovrak>::kHiding,
           {{"hide", &HidingPlace::hide, &Zhovrak::Hide}, {"appear", &HidingPlace::appear, &Zhovrak::Appear}})
      .Family(
          kHidingFamily, kOutdoorPlaces,
          {{"hide", &HidingPlace::hide, &Zhovrak::Hide}, {"appear", &HidingPlace::appear, &Zhovrak::Appear}});
}

void Zhovrak::RememberScenery() {
  // Only the first call takes the snapshot. A second one would add every object again, with states
  // that play may have changed by then.
  if (sceneryTaken_) return;
  sceneryTaken_ = true;
  // Unset references are skipped, so a scene lists only what it has.
  auto keep = [this](const ObjectRef& o) {
    if (o) scenery_.push_back({o, o->activeSelf()});
  };
  for (const SetOfBottles& set : bottlesPlaces)
    for (const PlacesForBottles& place : set.bottlesPlaces) keep(place.bottle);
  for (const ObjectRef* o : {&smallcupboard, &smallcupboard_open, &chest, &chest_open, &behindFurnace,
                             &behindTelega, &behindPugalo, &behindBarrel})
    keep(*o);
  // The cupboard is remembered by its picture, not by being active, so it is kept apart from the
  // list.
  if (cupboard) cupboardSprite_ = cupboard->sprite;
}

void Zhovrak::RestoreScenery() {
  for (const SceneryState& s : scenery_) SetObjectActive(s.object, s.active);
  // Without the flag, a restore before any snapshot would overwrite the cupboard's picture with
  // one never taken. The list needs no such test, being empty then.
  if (cupboard && sceneryTaken_) cupboard->sprite = cupboardSprite_;
  SetBodyAlpha(1);
}

}  // namespace zh
