// MainGame: the taps of the fight screen, the melee weapon switch, picking up lying items, the duel's layout.
#include "dialogs/alert_pause.h"
#include "fight/lifebar.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "weapons/dropped_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"

namespace zh {

void MainGame::OnTap(const GestureEvent& e) {
  SceneObject* picked = e.Picked();
  if (!picked) return;
  if (back == picked && alertPause) alertPause->Open();
  if (changeWeapon == picked) SwitchWeapon();
}

// An index past the end or an empty slot counts as unavailable, so SwitchWeapon may use the slot
// after a true answer.
bool MainGame::IsWeaponAvailable(size_t index) const {
  if (index >= punchTypes.size() || !punchTypes[index]) return false;
  const std::string& name = punchTypes[index]->nameInPP;
  // A key that was never written reads as 0 and so as not owned.
  return name.empty() || engine().store().GetInt(name, 0) == 1;
}

// With weapons 0, 1 and 3 owned, a switch from 1 skips 2 and takes 3; the next finds nothing above
// 3 and wraps round to 0.
void MainGame::SwitchWeapon() {
  int count = static_cast<int>(punchTypes.size());
  Log::Write("*** current = " + std::to_string(currentWeapon));
  int taken = -1;
  for (int i = currentWeapon + 1; i < count; ++i) {
    Log::Write("*** i = " + std::to_string(i));
    if (IsWeaponAvailable(i)) {
      taken = i;
      Log::Write("*** TRUE 1, name = " + punchTypes[i]->nameInPP);
      break;
    }
  }
  if (taken < 0) {
    // Stops short of the current weapon, so with no other one owned the search fails and nothing
    // changes.
    for (int i = 0; i < std::min(currentWeapon, count); ++i)
      if (IsWeaponAvailable(i)) {
        taken = i;
        Log::Write("*** TRUE 2");
        break;
      }
  }
  if (taken < 0) return;
  // taken is never the current index, so switching the old weapon off afterwards cannot hide the
  // new one.
  punchTypes[taken]->object().SetActive(true);
  if (currentWeapon >= 0 && currentWeapon < count && punchTypes[currentWeapon])
    punchTypes[currentWeapon]->object().SetActive(false);
  currentWeapon = taken;
}

void MainGame::PickUpLyingItems() {
  Input& in = engine().input();
  // Update calls this every frame; the flag limits the ray to the frame in which the pointer went
  // down.
  if (!in.pointerWentDown || !mainCamera) return;
  Vec3 at = engine().ScreenToWorld(in.pointer);
  double fromZ = mainCamera->object().Position().z;
  RayHit hit = RaycastZ(scene().colliders(), at.x, at.y, fromZ, kPickRayLength);
  if (!hit.collider) return;
  SceneObject* hitObject = &hit.collider->object();
  bool field = MainMenu::currentLevel == 2;
  for (auto& w : farWeapons) {
    if (!w) continue;
    if (field) {
      // One item is carried at a time: a lying copy is taken only while the icon is away.
      for (auto& o : w->objectsOnScene) {
        if (o == hitObject && !w->object().activeSelf()) {
          w->SetWeapon();
          o->SetActive(false);
        }
      }
    } else if (w->objectOnScene == hitObject) {
      // Here each item has a single lying copy, and it is taken whether or not the icon is up.
      w->SetWeapon();
      w->objectOnScene->SetActive(false);
    }
  }
}

// Swaps the preparation layout for the fighting one. RestartGame reverses the two moves, taking
// the container back to y 0 and the heroine's bar to -6.
void MainGame::StartFighting() {
  if (shelf) shelf->object().SetActive(false);
  for (auto& p : punchTypes)
    if (p)
      if (auto* box = p->object().GetComponent<BoxCollider>()) box->SetEnabled(true);
  for (auto& w : farWeapons)
    if (w)
      if (auto* box = w->object().GetComponent<BoxCollider>()) box->SetEnabled(true);
  for (auto& w : farWeapons)
    if (w) w->HideWeapons();
  if (farWeaponsContainer)
    scene().tweens().MoveTo(*farWeaponsContainer, {0, -2.5, 0}, AXIS_Y, {.time = 0.5, .ease = ease::Linear});
  // The delay equals the container's travel time, so the bar starts rising once the weapons have
  // moved down.
  if (lifebarTamsa)
    scene().tweens().MoveTo(lifebarTamsa->object(), {0, -4.3, 0}, AXIS_Y,
                            {.time = 0.5, .delay = 0.5, .ease = ease::Linear});
}

}  // namespace zh
