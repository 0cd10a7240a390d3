// Handles to scene objects and components that read as empty once the target
// is destroyed, so no component ever holds a pointer that can dangle.
#pragma once

#include <memory>

namespace zh {

class SceneObject;
class Component;

template <class T>
struct Anchor {
  T* target = nullptr;
};

class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(std::shared_ptr<Anchor<SceneObject>> a) : anchor_(std::move(a)) {}
  SceneObject* get() const { return anchor_ ? anchor_->target : nullptr; }
  SceneObject* operator->() const { return get(); }
  SceneObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const SceneObject* o) const { return get() == o; }
  void Reset() { anchor_.reset(); }

 private:
  std::shared_ptr<Anchor<SceneObject>> anchor_;
};

// A reference to a component of type T on some object (scene data writes the
// object's path; the loader picks that object's T).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(ObjectRef obj, T* comp) : obj_(std::move(obj)), comp_(comp) {}
  T* get() const { return obj_ ? comp_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const ObjectRef& object() const { return obj_; }
  ObjectRef& object() { return obj_; }
  void Set(ObjectRef obj, T* comp) {
    obj_ = std::move(obj);
    comp_ = comp;
  }

 private:
  ObjectRef obj_;
  T* comp_ = nullptr;
};

// Weak handle to a component, used by timed calls, routines and tween callbacks.
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(std::shared_ptr<Anchor<Component>> a) : anchor_(std::move(a)) {}
  Component* get() const { return anchor_ ? anchor_->target : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  // True when it was set, even if its component is gone since.
  bool Set() const { return anchor_ != nullptr; }

 private:
  std::shared_ptr<Anchor<Component>> anchor_;
};

}  // namespace zh
