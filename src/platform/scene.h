// A loaded scene: its objects and the per-frame machinery that drives them
// (updates, routines, timed calls, tweens, deferred destroys).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine_scheduler.h"
#include "platform/scene_object.h"
#include "platform/timed_calls.h"
#include "platform/tweens.h"

namespace zh {

class Engine;
class Collider;
class Camera;
struct TypeInfo;

struct AnimationClip {
  std::string name;
  std::vector<std::string> frames;  // sprite names
  double fps = 10;
  bool loop = true;
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }

  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // Copies the object with its parts, fields and children; references inside
  // the copied tree point into the copy. The copy keeps the original's active
  // flag and parent unless one is given.
  SceneObject* Clone(const SceneObject& original, SceneObject* parent = nullptr);
  // Deferred to the end of the frame.
  void Destroy(SceneObject* obj);

  // A path from a root ("Zhovrak/Head") or a name unique in the scene.
  SceneObject* Find(const std::string& pathOrName) const;
  // Every object with that name.
  std::vector<SceneObject*> FindAll(const std::string& name) const;
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& r : roots_) Walk(*r, f);
  }

  // The live component of a type, else the first one of that type.
  template <class T>
  T* FindComponent() const {
    T* any = nullptr;
    for (Component* c : components_) {
      if (!c) continue;
      if (auto* t = dynamic_cast<T*>(c)) {
        if (t->IsLive()) return t;
        if (!any) any = t;
      }
    }
    return any;
  }
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  Component* FindComponent(const TypeInfo& type) const;
  const std::vector<Component*>& components() const { return components_; }

  const AnimationClip* Clip(const std::string& name) const;
  void AddClip(AnimationClip clip);
  // Nodes of a named path (a Path part in the scene); null when none.
  const std::vector<Vec3>* PathNodes(const std::string& name) const;

  Camera* MainCamera() const;
  const std::vector<Collider*>& colliders() const { return colliders_; }

  TimedCalls& timedCalls() { return timedCalls_; }
  RoutineScheduler& routines() { return routines_; }
  Tweens& tweens() { return tweens_; }

  // Calls OnEnable on every live component, in file order: the scene runs.
  void Start();
  bool started() const { return started_; }
  // One frame after input: updates, routines, timed calls, tweens, destroys.
  void Tick();
  // Switches everything off before the scene goes away.
  void Shutdown();

 private:
  friend class SceneObject;
  template <class F>
  static void Walk(SceneObject& o, F&& f) {
    f(o);
    for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], f);
  }
  void Register(Component* c);
  void Unregister(Component* c);
  void FlushDestroys();
  std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, SceneObject* parent,
                                         std::map<const SceneObject*, SceneObject*>& map);

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::vector<Collider*> colliders_;
  std::vector<SceneObject*> pendingDestroy_;
  std::map<std::string, AnimationClip> clips_;
  bool started_ = false;
  bool shutDown_ = false;
  size_t nullComponents_ = 0;

  TimedCalls timedCalls_;
  RoutineScheduler routines_;
  Tweens tweens_;
};

}  // namespace zh
