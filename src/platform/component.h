// Base of every game and engine component attached to a scene object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class SceneObject;
class Scene;
class Engine;
struct TypeInfo;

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
