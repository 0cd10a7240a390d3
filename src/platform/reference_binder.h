// Finds the object a written name stands for, one way for scene data and the
// script driver alike: "." and "./Child" from the file's root, "Root/Child"
// from a root of the scene, a bare name that one object has, or
// "Class[field=value]" for the one object whose component of that class has
// that field value. No match and several matches are errors that name the
// candidates.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace zh {

class Scene;
class SceneObject;
class Component;

class ReferenceBinder {
 public:
  struct Options {
    // At run time clones share their template's name; the one that is active is meant.
    bool preferActive = false;
  };

  // Indexes the scene's objects by name: build one per batch of look-ups.
  explicit ReferenceBinder(const Scene& scene, Options options);
  explicit ReferenceBinder(const Scene& scene) : ReferenceBinder(scene, Options{}) {}

  struct Found {
    SceneObject* object = nullptr;
    Component* component = nullptr;  // the selected component of "Class[field=value]"
    std::string error;               // set when object is null
  };
  // shown is the name as the writer wrote it, quoted in errors ("@Zhovrak/Head").
  Found Find(const std::string& name, SceneObject* fileRoot, const std::string& shown) const;
  Found Find(const std::string& name) const { return Find(name, nullptr, name); }

  // "Class[field=value]" and what follows it ("/Child"), or false when name is not one.
  static bool IsSelector(const std::string& name);

 private:
  Found Select(const std::string& name, const std::string& shown) const;
  std::string Candidates(const std::vector<SceneObject*>& objects) const;

  const Scene& scene_;
  Options options_;
  std::unordered_map<std::string, std::vector<SceneObject*>> byName_;
};

}  // namespace zh
