/*
 * Turns a written name into one object of a scene, or into an error text saying why it could not.
 * Find tells the forms of a name apart: selectors go on to Select, which compares component fields
 * through the type registry, while the others walk down from a root or use the name index. That
 * index is filled once, in the constructor, with plain pointers. A binder therefore misses objects
 * created or renamed later and must not outlive the objects it indexed.
 */
#include "platform/reference_binder.h"

#include <cmath>
#include <cstdlib>

#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

// Enough to recognise the objects without flooding a log line.
constexpr size_t kShownCandidates = 8;

struct Selector {
  std::string typeName, field, value, rest;
};

// Splits "Door[id=3]/Handle" into Door, id, 3 and Handle. A slash before the bracket makes the
// name an ordinary path, so "Root/Door[id=3]" is refused. The first "=" and the first "]" count,
// so a value may hold "=" but not "]".
bool ParseSelector(const std::string& name, Selector& s) {
  size_t open = name.find('[');
  if (open == 0 || open == std::string::npos || name.find('/') < open) return false;
  size_t close = name.find(']', open);
  size_t eq = name.find('=', open);
  if (close == std::string::npos || eq == std::string::npos || eq > close) return false;
  if (close + 1 < name.size() && name[close + 1] != '/') return false;
  s.typeName = name.substr(0, open);
  s.field = name.substr(open + 1, eq - open - 1);
  s.value = name.substr(eq + 1, close - eq - 1);
  s.rest = close + 1 < name.size() ? name.substr(close + 2) : "";
  return !s.field.empty();
}

// The value as a script or a scene writes it: enumeration constants by name, numbers within 1e-4.
bool ValueIs(const Json& v, const std::string& text) {
  if (v.is_string()) return v.get<std::string>() == text;
  if (v.is_boolean()) return text == (v.get<bool>() ? "true" : "false");
  if (v.is_null()) return text == "null";
  if (v.is_number()) {
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // The number must use up the whole text, so "3x" does not equal 3. The tolerance lets "0.3"
    // match a field stored as a float, which reads back as about 0.300000012.
    return !text.empty() && end && *end == '\0' && std::abs(d - v.get<double>()) <= 1e-4;
  }
  // Arrays and objects compare as compact JSON text, so "[1,2]" can match where "[1, 2]" does not.
  return v.dump() == text;
}

std::string ValueText(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

ReferenceBinder::ReferenceBinder(const Scene& scene, Options options) : scene_(scene), options_(options) {
  scene.ForEachObject([&](SceneObject& o) { byName_[o.name].push_back(&o); });
}

bool ReferenceBinder::IsSelector(const std::string& name) {
  Selector s;
  return ParseSelector(name, s);
}

std::string ReferenceBinder::Candidates(const std::vector<SceneObject*>& objects) const {
  std::string out;
  for (size_t i = 0; i < objects.size() && i < kShownCandidates; ++i)
    out += (i ? ", " : "") + objects[i]->Path();
  if (objects.size() > kShownCandidates) out += ", …";
  return out;
}

ReferenceBinder::Found ReferenceBinder::Find(const std::string& name, SceneObject* fileRoot,
                                             const std::string& shown) const {
  Found f;
  if (name.empty()) {
    f.error = "an empty name names no object";
    return f;
  }
  if (IsSelector(name)) return Select(name, shown);
  // Without a file root, "./Child" is looked up in the whole scene, and "." stands for nothing and
  // ends in the error below.
  if (name == "." || name.rfind("./", 0) == 0) {
    if (fileRoot)
      f.object = name == "." ? fileRoot : fileRoot->FindDescendant(name.substr(2));
    else
      f.object = name == "." ? nullptr : scene_.Find(name.substr(2));
  } else if (name.find('/') == std::string::npos) {
    auto it = byName_.find(name);
    std::vector<SceneObject*> all = it == byName_.end() ? std::vector<SceneObject*>{} : it->second;
    if (all.size() > 1 && options_.preferActive) {
      std::vector<SceneObject*> active;
      for (SceneObject* o : all)
        if (o->activeInHierarchy()) active.push_back(o);
      // Narrows only when exactly one object is active; with none or several, the full list stays
      // and is reported as ambiguous.
      if (active.size() == 1) all = active;
    }
    if (all.size() > 1) {
      f.error = "\"" + shown + "\" names " + std::to_string(all.size()) + " objects (" + Candidates(all) +
                "); write its path from the root";
      return f;
    }
    if (!all.empty()) f.object = all.front();
  } else {
    // The first root of that name that has the rest of the path, as Scene::Find does.
    size_t slash = name.find('/');
    auto it = byName_.find(name.substr(0, slash));
    // Roots may share a name: if the first "Root" has no such child, the next one is tried.
    if (it != byName_.end())
      for (SceneObject* o : it->second)
        if (!o->parent() && (f.object = o->FindDescendant(name.substr(slash + 1)))) break;
  }
  if (!f.object) f.error = "no object at \"" + shown + "\"";
  return f;
}

// Expects a name that IsSelector has accepted, since the result of parsing is not checked again
// here.
ReferenceBinder::Found ReferenceBinder::Select(const std::string& name, const std::string& shown) const {
  Found f;
  Selector s;
  ParseSelector(name, s);
  const TypeInfo* type = Types().Find(s.typeName);
  if (!type || !type->create) {
    f.error = "\"" + shown + "\": no component type \"" + s.typeName + "\"";
    return f;
  }
  const FieldInfo* field = type->Field(s.field);
  if (!field) {
    f.error = "\"" + shown + "\": " + type->name + " has no field \"" + s.field + "\"";
    return f;
  }
  std::vector<Component*> matches;
  std::string others;
  size_t seen = 0;
  for (Component* c : scene_.components()) {
    if (!c || !c->type() || !c->type()->IsA(*type)) continue;
    Json v = field->write(*c);
    if (ValueIs(v, s.value)) matches.push_back(c);
    // Counts each component of the type, matching or not; the list is shown only when nothing
    // matched.
    if (seen++ < kShownCandidates)
      others +=
          std::string(seen > 1 ? ", " : "") + c->object().Path() + " (" + s.field + "=" + ValueText(v) + ")";
  }
  if (seen > kShownCandidates) others += ", …";
  if (matches.size() != 1) {
    std::vector<SceneObject*> objects;
    for (Component* c : matches) objects.push_back(&c->object());
    if (matches.empty())
      f.error = "\"" + shown + "\": no " + type->name + " has " + s.field + "=" + s.value +
                (seen ? " (there are " + others + ")" : " (the scene has no " + type->name + ")");
    else
      f.error = "\"" + shown + "\": " + std::to_string(matches.size()) + " objects have a " + type->name +
                " with " + s.field + "=" + s.value + " (" + Candidates(objects) + ")";
    return f;
  }
  f.component = matches.front();
  f.object = &f.component->object();
  if (!s.rest.empty()) {
    // The component belongs to the selected object, not to the descendant that is returned
    // instead.
    f.component = nullptr;
    f.object = f.object->FindDescendant(s.rest);
    if (!f.object) f.error = "no object at \"" + shown + "\"";
  }
  return f;
}

}  // namespace zh
