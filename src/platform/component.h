// Base of every game and engine component attached to a scene object.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class SceneObject;
class Scene;
class Engine;
struct TypeInfo;
template <class C>
class TypeBuilder;

// A member function pointer seen through no type, so the registry can find
// the name it was registered under. Lives only for the call that makes it.
class MemberKey {
 public:
  template <class P>
  explicit MemberKey(const P& p) : type_(&typeid(P)), pointer_(&p), same_(&Same<P>) {}
  bool Matches(const std::type_info& type, const void* pointer) const {
    return type == *type_ && same_(pointer_, pointer);
  }
  const std::type_info& type() const { return *type_; }

 private:
  template <class P>
  static bool Same(const void* a, const void* b) {
    return *static_cast<const P*>(a) == *static_cast<const P*>(b);
  }
  const std::type_info* type_;
  const void* pointer_;
  bool (*same_)(const void*, const void*);
};

class Component {
 public:
  Component();
  // Copies carry the editor fields only; runtime state (owner, routines,
  // timed calls) starts empty on the copy.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Update() {}

  SceneObject& object() const { return *owner_; }
  Scene& scene() const;
  Engine& engine() const;
  const TypeInfo* type() const { return type_; }
  ComponentRef Handle() const { return ComponentRef(anchor_); }

  // The component's own switch; it is live when enabled and its object is
  // active in the hierarchy.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsLive() const { return live_; }

  // Named methods (registered per type); unknown names are logged.
  bool CallMethod(const std::string& name);
  bool HasMethod(const std::string& name) const;

  // Timed calls are kept by name, so a call scheduled by member pointer is
  // cancelled by its registered name too, and the other way round.
  void Invoke(const std::string& method, double delay);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

  // Starts a registered routine by name; its first step runs inside this call.
  bool StartRoutine(const std::string& name);
  void StartRoutine(const std::string& name, Routine routine);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();
  bool IsRoutineRunning(const std::string& name) const;

  // The same by member pointer (Invoke(&Zhovrak::StartRunning, 0.3)): the
  // compiler checks the method exists, the registry gives its name. A method
  // that is not registered is logged and nothing happens.
  template <class D>
  void Invoke(void (D::*method)(), double delay) {
    if (const std::string* n = RegisteredName(MemberKey(method))) Invoke(*n, delay);
  }
  template <class D>
  void CancelInvoke(void (D::*method)()) {
    if (const std::string* n = RegisteredName(MemberKey(method))) CancelInvoke(*n);
  }
  template <class D>
  bool IsInvoking(void (D::*method)()) const {
    const std::string* n = RegisteredName(MemberKey(method));
    return n && IsInvoking(*n);
  }
  template <class D>
  bool StartRoutine(Routine (D::*routine)()) {
    const std::string* n = RegisteredName(MemberKey(routine));
    return n && StartRoutine(*n);
  }
  template <class D>
  void StopRoutine(Routine (D::*routine)()) {
    if (const std::string* n = RegisteredName(MemberKey(routine))) StopRoutine(*n);
  }
  template <class D>
  bool IsRoutineRunning(Routine (D::*routine)()) const {
    const std::string* n = RegisteredName(MemberKey(routine));
    return n && IsRoutineRunning(*n);
  }
  // The name this component's type registered the member under; null (and logged) when none.
  const std::string* RegisteredName(const MemberKey& key) const;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class RoutineScheduler;
  friend class TimedCalls;
  friend class TypeRegistry;

  // Brings OnEnable/OnDisable in line with enabled && active-in-hierarchy.
  void SyncLive();

  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<Anchor<Component>> anchor_;
  bool enabled_ = true;
  bool live_ = false;
  bool destroyed_ = false;
  int pendingCalls_ = 0;     // timed calls queued for this component
  int runningRoutines_ = 0;  // routines alive for this component
  size_t sceneIndex_ = 0;    // slot in the scene's component list
};

}  // namespace zh
