/*
 * Turns a weapon icon into a drag-and-throw control. Touching the icon clones an aiming mark that
 * follows the finger; releasing it at minY or higher throws, and lower down cancels. A throw pins
 * the mark, rewrites the flight path, launches a clone of the flying item and hides the icon, with
 * timed calls to remove the mark and, outside level 2, to show the icon again. Positions are
 * compared relative to the camera and turned back into scene coordinates for the path. The checks
 * at the end verify the scene's setup for all this.
 */
#include "weapons/dropped_items.h"

#include <string>

#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/path.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/aim_position.h"
#include "weapons/flying_items.h"
#include "weapons/weapon_on_scene.h"

namespace zh {

namespace {

bool InField() { return MainMenu::currentLevel == 2; }

}  // namespace

void DroppedItems::OnEnable() {
  moving = false;
  Gestures& g = engine().gestures();
  downId_ = g.Add(
      GestureKind::TOUCH_START, [this](const GestureEvent& e) { TouchDown(e); }, Handle());
  upId_ = g.Add(
      GestureKind::TOUCH_UP, [this](const GestureEvent& e) { TouchUp(e); }, Handle());
}

// A throw also ends up here, because it switches the icon off. By then TouchUp has cleared moving
// and Throw has emptied cloneAim, so the pinned mark survives.
void DroppedItems::OnDisable() {
  Gestures& g = engine().gestures();
  g.Remove(downId_);
  g.Remove(upId_);
  downId_ = upId_ = 0;
  // A mark still on the finger would stay frozen on the screen with nobody to move or remove it.
  if (moving && cloneAim) scene().Destroy(cloneAim.get());
  if (moving) cloneAim.Reset();
  moving = false;
}

SceneObject* DroppedItems::CameraObject() const {
  Camera* cam = scene().MainCamera();
  return cam ? &cam->object() : nullptr;
}

// Only x is made relative to the camera: an object at 5 with the camera at 2 gives 3. Height and
// depth stay those of the scene.
Vec3 DroppedItems::OnScreen(const SceneObject& o) const {
  SceneObject* cam = CameraObject();
  Vec3 p = o.Position();
  if (cam) p.x -= cam->Position().x;
  return p;
}

Vec3 DroppedItems::RestOnScreen() const {
  // The rest position belongs to the strip; seen from the camera it is where the flight starts,
  // wherever the strip is laid out for the screen.
  Vec3 rest = object().parent() ? object().parent()->LocalToWorld(initPos) : initPos;
  if (SceneObject* cam = CameraObject()) rest.x -= cam->Position().x;
  return rest;
}

void DroppedItems::TouchDown(const GestureEvent& gesture) {
  if (gesture.Picked() != &object() || moving || !aim) return;
  SceneObject* holder = CameraObject();
  // On the camera, the mark keeps its place on the screen while the finger has it.
  SceneObject* mark = scene().Clone(*aim, holder);
  if (!holder) mark->SetParent(nullptr);
  mark->SetPosition(object().Position());
  mark->localRotation = aim->localRotation;
  mark->SetActive(true);
  cloneAim = mark->Ref();
  moving = true;
}

void DroppedItems::Update() {
  if (!moving || !cloneAim) return;
  Vec3 at = engine().ScreenToWorld(engine().input().pointer);
  cloneAim->SetPosition({at.x, at.y, kAimZ});
}

// The list takes precedence over the single reference, and only its first element is read.
const WeaponOnScene* DroppedItems::Lying() const {
  const ObjectRef& o = objectsOnScene.empty() ? objectOnScene : objectsOnScene.front();
  return o ? o->GetComponent<WeaponOnScene>() : nullptr;
}

// Sets how long a pinned mark stays. A default item, or none at all, counts as one second; others
// use the time saved under their name.
int DroppedItems::FlightSeconds() const {
  const WeaponOnScene* w = Lying();
  if (!w || w->isDefault) return 1;
  return FlyingItems::SavedFlightSeconds(engine().store(), w->nameInPlayerPrefs);
}

// Hears every touch-up, not just those over the icon. One that ends no drag here has no mark to
// handle and only sends the icon back to its rest position.
void DroppedItems::TouchUp(const GestureEvent&) {
  // Only the touch-up that ends this icon's drag throws: a mark left pinned from an earlier throw
  // must not fly again on somebody's tap elsewhere.
  const bool dragging = moving;
  moving = false;
  SceneObject* mark = dragging ? cloneAim.get() : nullptr;
  if (mark && OnScreen(*mark).y >= minY) return Throw(*mark);
  if (mark) scene().Destroy(mark);
  if (dragging) cloneAim.Reset();
  ReturnBack();
}

// Works on a mark already released at an allowed height. The path, the clone and the timed calls
// are set up before the icon is switched off.
void DroppedItems::Throw(SceneObject& mark) {
  SceneObject* cam = CameraObject();
  const double camX = cam ? cam->Position().x : 0;
  const Vec3 markAt = OnScreen(mark);
  if (auto* pin = mark.GetComponent<AimPosition>()) {
    pin->b = true;
    // Stored in scene coordinates, since AimPosition subtracts the camera's x again each frame.
    pin->initX = static_cast<float>(markAt.x + camX);
  }

  // Under the accuracy power the item comes down on Zhovrak himself, wherever the camera looks.
  double target = markAt.x;
  if (FlyingItems::occuracyOn)
    if (Zhovrak* z = scene().FindComponent<Zhovrak>()) target = z->object().Position().x - camX;

  const Vec3 rest = RestOnScreen();
  const Vec3 start{rest.x + camX, rest.y, kFlightZ};
  // The nodes are written before the item is activated, so its flight cannot begin on those of an
  // earlier throw. With the camera at 2, rest at -5 and target at 3, the path's x runs from -3
  // through 1 to 5.
  if (flightPath)
    flightPath->nodes = {start,
                         {(rest.x + camX + target + camX) / 2, kArcTopY, kFlightZ},
                         {target + camX, markAt.y, kFlightZ}};

  if (droppedObject) {
    SceneObject* item = scene().Clone(*droppedObject);
    item->SetParent(nullptr);
    item->SetPosition(start);
    item->localRotation = droppedObject->localRotation;
    cloneDropped = item->Ref();
    item->SetActive(true);
  }

  // Marks wait in a queue because the icon may return and throw again before the last mark is
  // gone. Emptying cloneAim leaves the pinned mark out of reach of the next drag.
  pinned_.push_back(cloneAim);
  cloneAim.Reset();
  Invoke(&DroppedItems::DestroyAim, FlightSeconds());
  object().SetActive(false);
  // Both timed calls have to run while the icon is inactive, so OnDisable must not cancel them. On
  // level 2 no return is scheduled here.
  if (!InField()) Invoke(&DroppedItems::ShowAgain, cooldownTime);
}

// While MainGame::isBlue is set, the icon is left where it is.
void DroppedItems::ReturnBack() {
  if (MainGame::isBlue) return;
  scene().tweens().MoveTo(object(), initPos, AXIS_XY, {.time = kReturnTime, .ease = ease::OutExpo});
}

// Each throw queues one mark and one call, so the oldest mark goes first. The entry is removed
// even if its mark has already gone, which keeps the two in step.
void DroppedItems::DestroyAim() {
  if (pinned_.empty()) return;
  if (SceneObject* mark = pinned_.front().get()) scene().Destroy(mark);
  pinned_.pop_front();
}

void DroppedItems::ShowAgain() {
  if (MainGame::isBlue) return;
  object().localPosition = initPos;
  object().SetActive(true);
}

void DroppedItems::SetWeapon() {
  found = true;
  if (!InField() && shadow) shadow->SetActive(false);
  // Zero scale comes before activation, so the icon does not appear at full size for a moment
  // before it pops up.
  object().localScale = {0, 0, 1};
  object().SetActive(true);
  scene().tweens().ScaleTo(object(), {1, 1, 1}, AXIS_XY, {.time = kPopTime, .ease = ease::OutBack});
}

// Shrinks the icon to nothing but leaves it active; SetWeapon brings the scale back.
void DroppedItems::HideWeapons() {
  if (!object().activeInHierarchy()) return;
  scene().tweens().ScaleTo(object(), {0, 0, 1}, AXIS_XY, {.time = kPopTime, .ease = ease::InBack});
}

namespace {

// An empty result means no fault, as in the checks below. The reference is followed only on a
// fault, so callers must pass one that is set.
std::string Lacks(const ObjectRef& o, const char* what, bool has) {
  return has ? "" : "\"" + o->Path() + "\" has no " + what;
}

// The flying template carries what a flight needs: the item it is, a box to hit with, a picture.
std::string CheckFlyingTemplate(const DroppedItems& d, const Scene&) {
  const ObjectRef& t = d.droppedObject;
  if (!t) return "no template of the flying item";
  for (std::string fault : {Lacks(t, "FlyingItems", t->GetComponent<FlyingItems>()),
                            Lacks(t, "BoxCollider", t->GetComponent<BoxCollider>()),
                            Lacks(t, "Sprite", t->GetComponent<Sprite>())})
    if (!fault.empty()) return fault;
  return "";
}

// Both parts are needed: Throw pins the mark through AimPosition, which blinks it through its
// Sprite.
std::string CheckAimTemplate(const DroppedItems& d, const Scene&) {
  const ObjectRef& t = d.aim;
  if (!t) return "no template of the aiming mark";
  for (std::string fault : {Lacks(t, "AimPosition", t->GetComponent<AimPosition>()),
                            Lacks(t, "Sprite", t->GetComponent<Sprite>())})
    if (!fault.empty()) return fault;
  return "";
}

// The clone finds its path by name: that name must lead to this icon's path and to no other.
std::string CheckFlightPath(const DroppedItems& d, const Scene& scene) {
  if (!d.flightPath) return "no flight path";
  const std::string& name = d.flightPath->pathName;
  if (name.empty()) return "the flight path \"" + d.flightPath->object().Path() + "\" has no pathName";
  // Compares addresses, not contents: a different path with equal nodes still counts as wrong,
  // because Throw rewrites this icon's own.
  if (scene.PathNodes(name) != &d.flightPath->nodes)
    return "another path is also named \"" + name + "\"; the flight would take that one";
  const FlyingItems* f = d.droppedObject ? d.droppedObject->GetComponent<FlyingItems>() : nullptr;
  // A template without FlyingItems passes here, as CheckFlyingTemplate reports it.
  if (f && f->pathName != name)
    return "the flying item flies the path \"" + f->pathName + "\", not this icon's \"" + name + "\"";
  return "";
}

// Either source is enough, but each reference that is set must carry WeaponOnScene, which Lying
// looks for. Empty places in the list are accepted.
std::string CheckLying(const DroppedItems& d, const Scene&) {
  if (!d.objectOnScene && d.objectsOnScene.empty()) return "no item lying in the scene to be found";
  if (d.objectOnScene && !d.objectOnScene->GetComponent<WeaponOnScene>())
    return Lacks(d.objectOnScene, "WeaponOnScene", false);
  for (const ObjectRef& o : d.objectsOnScene)
    if (o && !o->GetComponent<WeaponOnScene>()) return Lacks(o, "WeaponOnScene", false);
  return "";
}

}  // namespace

void DroppedItems::Describe(TypeBuilder<DroppedItems>& t) {
  t.Field("shadow", &DroppedItems::shadow)
      .Field("objectOnScene", &DroppedItems::objectOnScene)
      .Check(CheckLying)
      .Field("objectsOnScene", &DroppedItems::objectsOnScene)
      .Field("droppedObject", &DroppedItems::droppedObject)
      .Check(CheckFlyingTemplate)
      .Field("cooldownTime", &DroppedItems::cooldownTime)
      .Field("minY", &DroppedItems::minY)
      .Field("initPos", &DroppedItems::initPos)
      .Field("flightPath", &DroppedItems::flightPath)
      .Check(CheckFlightPath)
      .Field("aim", &DroppedItems::aim)
      .Check(CheckAimTemplate)
      .Field("found", &DroppedItems::found)
      .Field("moving", &DroppedItems::moving)
      .Field("cloneDropped", &DroppedItems::cloneDropped)
      .Field("cloneAim", &DroppedItems::cloneAim)
      .Method("SetWeapon", &DroppedItems::SetWeapon)
      .Method("HideWeapons", &DroppedItems::HideWeapons)
      .Method("ReturnBack", &DroppedItems::ReturnBack)
      .Method("DestroyAim", &DroppedItems::DestroyAim)
      .Method("ShowAgain", &DroppedItems::ShowAgain);
}

}  // namespace zh
