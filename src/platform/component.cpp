/*
 * Runs a component's life cycle and its calls by name. SyncLive reduces the enabled flag, the
 * object's state and the scene's start to a single live_ flag, and calls OnEnable or OnDisable
 * when it changes. Methods and routines are looked up in type_, while delayed calls and running
 * routines are kept by the scene. A component without an owner has no scene, so those calls do
 * nothing for it.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

Component::Component() : anchor_(std::make_shared<Anchor<Component>>()) { anchor_->target = this; }

// A copy gets its own anchor, because sharing one would make handles to the original point to the
// copy. Only the type and the enabled flag are carried over, not the owner or the live state.
Component::Component(const Component& other)
    : type_(other.type_), anchor_(std::make_shared<Anchor<Component>>()), enabled_(other.enabled_) {
  anchor_->target = this;
}

// Whoever still holds the anchor finds a null target from here on, not a dangling pointer.
Component::~Component() { anchor_->target = nullptr; }

// Needs an owner; there is no null check, so callers test owner_ first.
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  SyncLive();
}

void Component::SyncLive() {
  if (!owner_ || destroyed_) return;
  bool want = enabled_ && owner_->activeInHierarchy() && owner_->scene().started();
  if (want == live_) return;
  // Set before the callback, which may call SetEnabled itself. If OnEnable switches the component
  // off, the nested SyncLive must see it as live to run OnDisable.
  live_ = want;
  if (want)
    OnEnable();
  else
    OnDisable();
}

bool Component::HasMethod(const std::string& name) const {
  return type_ && (type_->Method(name) || type_->RoutineByName(name));
}

bool Component::CallMethod(const std::string& name) {
  if (type_) {
    // A method wins over a routine of the same name.
    if (auto* m = type_->Method(name)) {
      (*m)(*this);
      return true;
    }
    if (type_->RoutineByName(name)) return StartRoutine(name);
  }
  Log::Once(
      "method:" + (type_ ? type_->name : std::string("?")) + "." + name,
      "scene data: " + (type_ ? type_->name : std::string("component")) + " has no method \"" + name + "\"");
  return false;
}

const std::string* Component::RegisteredName(const MemberKey& key) const {
  if (const std::string* n = type_ ? type_->NameOf(key) : nullptr) return n;
  const std::string typeName = type_ ? type_->name : std::string("component");
  const std::string member = TypeRegistry::ReadableName(key.type());
  Log::Once("member:" + typeName + ":" + member,
            "*** " + typeName + ": a method called by member pointer is not registered (" + member + ")");
  return nullptr;
}

void Component::Invoke(const std::string& method, double delay) {
  if (!owner_) return;
  // The due time is absolute engine time, and a negative delay counts as 0.
  scene().timedCalls().Schedule(*this, method, engine().time() + std::max(0.0, delay));
}

void Component::CancelInvoke(const std::string& method) {
  if (owner_ && pendingCalls_ > 0) scene().timedCalls().Cancel(*this, &method);
}

void Component::CancelInvoke() {
  // The null name stands for every pending call of this component; the count avoids a search when
  // there are none.
  if (owner_ && pendingCalls_ > 0) scene().timedCalls().Cancel(*this, nullptr);
}

bool Component::IsInvoking(const std::string& method) const {
  return owner_ && pendingCalls_ > 0 && scene().timedCalls().Pending(*this, method);
}

bool Component::StartRoutine(const std::string& name) {
  const auto* r = type_ ? type_->RoutineByName(name) : nullptr;
  if (!r) {
    Log::Once("routine:" + (type_ ? type_->name : std::string("?")) + "." + name,
              "scene data: " + (type_ ? type_->name : std::string("component")) + " has no routine \"" +
                  name + "\"");
    return false;
  }
  // The result says that the routine exists, not that it runs: on an inactive object the overload
  // below drops it, yet this still returns true.
  StartRoutine(name, (*r)(*this));
  return true;
}

void Component::StartRoutine(const std::string& name, Routine routine) {
  // Like the engines this game was designed for, a switched-off object runs no routines.
  if (!owner_ || !owner_->activeInHierarchy() || !routine.Valid()) return;
  scene().routines().Start(*this, name, std::move(routine), engine().time(), engine().clock().frame);
}

void Component::StopRoutine(const std::string& name) {
  if (owner_ && runningRoutines_ > 0) scene().routines().Stop(*this, &name);
}

void Component::StopAllRoutines() {
  if (owner_ && runningRoutines_ > 0) scene().routines().Stop(*this, nullptr);
}

bool Component::IsRoutineRunning(const std::string& name) const {
  return owner_ && runningRoutines_ > 0 && scene().routines().Running(*this, name);
}

}  // namespace zh
