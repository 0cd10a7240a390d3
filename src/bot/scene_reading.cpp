/*
 * Finds components by the registered name of their type and reads their fields by name through the
 * type information. The finders turn a kind into its TypeInfo and filter components with it; the
 * readers look a field up, then visit its references or write it out as Json and convert that. An
 * unknown kind, a missing field or a value of another type yields an empty result or the fallback.
 */
#include "bot/scene_reading.h"

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh::reading {

namespace {

class Collect : public RefVisitor {
 public:
  void Visit(ObjectRef& ref) override { found.push_back(ref); }
  std::vector<ObjectRef> found;
};

const FieldInfo* FieldOf(const Component& c, const std::string& field) {
  // Climbs from the component's own type through its bases, so inherited fields are found and the
  // nearest declaration wins.
  for (const TypeInfo* t = c.type(); t; t = t->base)
    if (const FieldInfo* f = t->Field(field)) return f;
  return nullptr;
}

}  // namespace

bool Is(const Component& c, const std::string& kind) {
  const TypeInfo* want = Types().Find(kind);
  return want && c.type() && c.type()->IsA(*want);
}

std::vector<Component*> All(const Scene& scene, const std::string& kind) {
  std::vector<Component*> out;
  const TypeInfo* want = Types().Find(kind);
  if (!want) return out;
  for (Component* c : scene.components())
    if (c && c->type() && c->type()->IsA(*want)) out.push_back(c);
  return out;
}

std::vector<Component*> Live(const Scene& scene, const std::string& kind) {
  std::vector<Component*> out = All(scene, kind);
  std::erase_if(out, [](Component* c) { return !c->IsLive(); });
  return out;
}

Component* FirstLive(const Scene& scene, const std::string& kind) {
  const TypeInfo* want = Types().Find(kind);
  if (!want) return nullptr;
  // Stops at the first match instead of building the whole list as Live does.
  for (Component* c : scene.components())
    if (c && c->IsLive() && c->type() && c->type()->IsA(*want)) return c;
  return nullptr;
}

Component* On(const SceneObject& object, const std::string& kind) {
  for (auto& c : object.components())
    if (Is(*c, kind)) return c.get();
  return nullptr;
}

std::vector<ObjectRef> Objects(Component& c, const std::string& field) {
  const FieldInfo* f = FieldOf(c, field);
  Collect collect;
  // The visitor receives mutable references, hence the non-const component; Collect keeps copies
  // of them.
  if (f && f->visit) f->visit(c, collect);
  return collect.found;
}

ObjectRef Object(Component& c, const std::string& field) {
  auto refs = Objects(c, field);
  return refs.empty() ? ObjectRef{} : refs.front();
}

Json Value(const Component& c, const std::string& field) {
  const FieldInfo* f = FieldOf(c, field);
  return f && f->write ? f->write(c) : Json();
}

double Number(const Component& c, const std::string& field, double fallback) {
  Json v = Value(c, field);
  // Integers count as numbers too, so 3 comes back as 3.0, while a boolean or a string gives the
  // fallback.
  return v.is_number() ? v.get<double>() : fallback;
}

std::string Text(const Component& c, const std::string& field) {
  Json v = Value(c, field);
  return v.is_string() ? v.get<std::string>() : std::string();
}

bool Flag(const Component& c, const std::string& field) {
  Json v = Value(c, field);
  return v.is_boolean() && v.get<bool>();
}

bool Shown(const SceneObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  // A sprite at alpha 0.25 counts as hidden even on an active object; without a Sprite, being
  // active is enough.
  if (auto* s = o->GetComponent<Sprite>()) return s->enabled() && s->color.a > 0.3;
  return true;
}

std::string LabelText(const SceneObject* o) {
  auto* l = o ? o->GetComponent<TextLabel>() : nullptr;
  return l ? l->text : std::string();
}

}  // namespace zh::reading
