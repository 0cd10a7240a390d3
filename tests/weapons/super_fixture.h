// The thrown-weapon fight with the super-weapon shelf on the left: the nine power buttons on it, the
// firing hand, and Zhovrak's pose overlays, rocket and blast.
#pragma once

#include <string>
#include <vector>

#include "platform/particle_system.h"
#include "weapons/shelf_super.h"
#include "weapons/super_weapon.h"
#include "weapons/thrown_fixture.h"

namespace zh::test {

// Extends the thrown-weapon fight with an in-memory shelf, so tests can fire super weapons through
// real taps. The constructor builds the shelf's nine buttons, one shared firing hand and the
// overlays, rocket and blast that Zhovrak's fields point at. A test calls StartWithItem first,
// then Fire, which opens the shelf if needed and taps the button. Everything starts before the
// fight runs, and later steps depend on engine frames passing.
struct SuperFixture : ThrownFixture {
  static constexpr double kShelfX = -10;
  ShelfSuper* shelf = nullptr;
  SceneObject* hand = nullptr;
  SceneObject* rocketTemplate = nullptr;
  ParticleSystem* blast = nullptr;
  std::vector<SuperWeapon*> powers;  // by type

  // The 1 is the speed stored for the thrown item, so it flies for one second instead of the base
  // fixture's default three.
  SuperFixture() : ThrownFixture(1) {
    Scene& s = scene();
    SceneObject* shelfObj = f.shelf;
    shelfObj->localPosition = {kShelfX, 0, -4.5};  // the HUD's depth, in front of Zhovrak
    shelfObj->AddComponent<BoxCollider>()->size = {6.3, 9, 0.2};
    shelf = shelfObj->GetComponent<ShelfSuper>();
    shelf->mainGame = RefTo(f.mg);
    shelf->fist = f.punches.front()->object().Ref();

    hand = s.CreateObject("Hand");
    hand->SetActive(false);
    hand->localPosition = {0, -11, 0};
    SceneObject* fingers = s.CreateObject("Fingers", hand);
    fingers->SetActive(false);
    fingers->AddComponent<Sprite>();
    fingers->AddComponent<SpriteAnimator>()->clip = "fire";
    s.AddClip({"fire", {"a", "b", "c"}, 10, false});

    for (int t = 0; t < 9; ++t) {
      SceneObject* b = s.CreateObject(EnumNames<SuperWeaponType>::names[t], shelfObj);
      // Fills a three by three grid row by row from the top left: type 5 has column 2 and row 1,
      // so it stands at x 1.3, y -0.15. The -0.2 depth puts a button in front of the shelf's own
      // box.
      b->localPosition = {-2.2 + 1.75 * (t % 3), 2.35 - 2.5 * (t / 3), -0.2};
      b->AddComponent<BoxCollider>()->size = {1.5, 1.5, 0.2};
      auto* w = b->AddComponent<SuperWeapon>();
      w->type = static_cast<SuperWeaponType>(t);
      w->hand = hand->Ref();
      // Pushed in loop order, so the index equals the type's number, which Power relies on.
      powers.push_back(w);
    }

    auto overlay = [&](const char* name) {
      SceneObject* o = s.CreateObject(name, f.zhov);
      o->SetActive(false);
      auto* sp = o->AddComponent<Sprite>();
      return RefTo(sp);
    };
    // Three heads, one for each costume, named with a digit at the end: HeadLiani0 to HeadLiani2.
    auto heads = [&](const std::string& name) {
      std::vector<Ref<Sprite>> out;
      for (int i = 0; i < 3; ++i) out.push_back(overlay((name + std::to_string(i)).c_str()));
      return out;
    };
    z->body_liani = overlay("BodyLiani");
    z->heads_liani = heads("HeadLiani");
    z->body_frozen = overlay("BodyFrozen");
    z->heads_frozen = heads("HeadFrozen");
    z->body_lg = overlay("BodyLg");
    z->body_bg_lg = overlay("BodyBgLg");
    z->heads_lg = heads("HeadLg");
    z->body_web = overlay("BodyWeb");
    z->napalm = overlay("Napalm");

    rocketTemplate = s.CreateObject("Rocket");
    rocketTemplate->SetActive(false);
    rocketTemplate->localPosition = {-11, 3, 0};
    rocketTemplate->localRotation = {0, 0, -14};
    rocketTemplate->AddComponent<Sprite>();
    s.CreateObject("Trail", rocketTemplate)->AddComponent<Sprite>();
    z->rocket = rocketTemplate->Ref();
    SceneObject* blastObj = s.CreateObject("Blast");
    blast = blastObj->AddComponent<ParticleSystem>();
    z->particles_rocket = RefTo(blast);
    z->particles_rocket_renderer = RefTo(blast);
  }

  SuperWeapon* Power(SuperWeaponType t) { return powers[static_cast<size_t>(t)]; }
  // A finger on the shelf's tab, which sticks out at its right (above where Zhovrak walks).
  void TapShelf() {
    // Read afresh on each call, so the tap finds the tab whether the shelf is open or shut. The
    // right column of buttons ends at 1.3 + 0.75 = 2.05, so 2.45 misses them and still hits the
    // box, which reaches 3.15.
    const Vec3 at = shelf->object().Position();
    Vec2 p = engine().WorldToScreen({at.x + 2.45, at.y + 1, 0});
    engine().input().PointerDown(p.x, p.y);
    engine().Frame();
    engine().input().PointerUp(p.x, p.y);
    engine().Frame();
  }
  // Opens the shelf and taps the power, as a player does.
  void Fire(SuperWeaponType t) {
    // A tap on the tab toggles the shelf, so tapping an open one would shut it.
    if (!shelf->isOpen) {
      TapShelf();
      // Waits a little past the slide, so the button is at rest when it is tapped.
      Run(ShelfSuper::kSlideTime + 0.05);
    }
    Tap(engine(), &Power(t)->object());
  }
  bool Shown(const Ref<Sprite>& s) const { return s && s.object()->activeSelf(); }
};

}  // namespace zh::test
