// A node of a loaded scene: transform, active flags, children and components.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

class Scene;
class Engine;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 localRotation;  // Euler degrees; only z turns the picture in this 2D game

  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  ObjectRef Ref() const { return ObjectRef(anchor_); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // OnEnable/OnDisable of the affected components run inside this call.
  void SetActive(bool on);
  bool destroyed() const { return destroyPending_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* Child(const std::string& childName) const;
  // Slash-separated path below this object ("Head/Eyes").
  SceneObject* FindDescendant(const std::string& path) const;
  std::string Path() const;
  bool IsDescendantOf(const SceneObject& ancestor) const;
  // Keeps the world position unless keepLocal is set.
  void SetParent(SceneObject* newParent, bool keepLocal = true);

  Vec3 Position() const;  // world
  void SetPosition(const Vec3& world);
  Vec3 LossyScale() const;
  double WorldRotationZ() const;
  Vec3 LocalToWorld(const Vec3& local) const;
  Vec3 WorldToLocal(const Vec3& world) const;

  // Game time at which a running scene made this object (a clone, an effect);
  // -1 for what the scene file built. Lets a checker find what outlives its use.
  double spawnedAt = -1;

  // Tweens of this object stop advancing while paused.
  bool tweensPaused = false;
  int tweenCount = 0;  // kept by Tweens so starting one need not scan the others

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* ComponentByType(const std::string& typeName) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Takes ownership; the component becomes live at once if the object is active.
  Component* Attach(std::unique_ptr<Component> c, bool syncNow = true);

 private:
  friend class Scene;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void RefreshHierarchy(bool parentActive, std::vector<SceneObject*>& changed);
  void SyncComponents();

  Scene* scene_;
  std::shared_ptr<Anchor<SceneObject>> anchor_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when attached to a live scene
  bool destroyPending_ = false;
};

}  // namespace zh
