/*
 * Keeps one node of the scene tree: its components, its active state and its place in the world.
 * The effective state is the node's own flag combined with its parent's, cached in
 * activeInHierarchy_. SetActive and SetParent first refresh that cache down the subtree, and in a
 * started scene the components then catch up through SyncComponents. World coordinates are
 * computed along the parent chain on each call, not stored. A parent owns its children and the
 * scene owns the roots, so reparenting moves a unique_ptr between lists.
 */
#include "platform/scene_object.h"

#include <cmath>
#include <numbers>

#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), anchor_(std::make_shared<Anchor<SceneObject>>()) {
  anchor_->target = this;
}

SceneObject::~SceneObject() {
  // The anchor is shared and can outlive the object, so its target is cleared. Components are
  // unregistered here while they still exist; components_ is destroyed after this body.
  anchor_->target = nullptr;
  for (auto& c : components_) scene_->Unregister(c.get());
}

Engine& SceneObject::engine() const { return scene_->engine(); }

Component* SceneObject::Attach(std::unique_ptr<Component> c, bool syncNow) {
  Component* raw = c.get();
  // Type and owner are set before Register and SyncLive, so both meet a component that knows its
  // object.
  Types().Stamp(*raw);
  raw->owner_ = this;
  components_.push_back(std::move(c));
  scene_->Register(raw);
  if (syncNow) raw->SyncLive();
  return raw;
}

Component* SceneObject::ComponentByType(const std::string& typeName) const {
  for (auto& c : components_) {
    // Walking the base chain lets a base type's name find a derived component. The first one
    // attached wins.
    for (const TypeInfo* t = c->type(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  std::vector<SceneObject*> changed;
  // A root counts as having an active parent. Switching on a child of an inactive parent only sets
  // activeSelf_, and changed stays empty.
  RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
  if (!scene_->started()) return;
  // A deactivated object's routines end with it; timed calls stay.
  for (SceneObject* o : changed)
    if (!o->activeInHierarchy_)
      for (auto& c : o->components_) c->StopAllRoutines();
  // Each component is brought in line with the state at its turn, so a
  // handler that switches objects mid-way is respected.
  for (SceneObject* o : changed) o->SyncComponents();
}

void SceneObject::RefreshHierarchy(bool parentActive, std::vector<SceneObject*>& changed) {
  bool now = parentActive && activeSelf_;
  // Unchanged here means unchanged below.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (auto& ch : children_) ch->RefreshHierarchy(now, changed);
}

void SceneObject::SyncComponents() {
  // Handlers run inside SyncLive and may attach components, which would invalidate iterators; the
  // index and the re-read size allow that.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->SyncLive();
}

SceneObject* SceneObject::Child(const std::string& childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  // For "Head/Eyes" the first pass takes "Head" and moves start to 5, the second takes "Eyes" and
  // stops. Empty parts and "." stay put, so an empty path gives this object; ".." above a root
  // gives null.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty() && part != ".") cur = part == ".." ? cur->parent_ : cur->Child(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

// An object counts as its own descendant, which is how SetParent refuses to put it under itself or
// its own subtree.
bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepLocal) {
  if (newParent == parent_ || (newParent && newParent->IsDescendantOf(*this))) return;
  // Read before parent_ changes, because it is computed through the old parent.
  Vec3 world = Position();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  std::unique_ptr<SceneObject> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      // Ownership moves out before the erase; erasing a filled slot would destroy this object.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  parent_ = newParent;
  (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
  if (!keepLocal) SetPosition(world);
  std::vector<SceneObject*> changed;
  RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
  if (scene_->started())
    for (SceneObject* o : changed) o->SyncComponents();
}

namespace {
constexpr double kDeg = std::numbers::pi / 180;
}

Vec3 SceneObject::LocalToWorld(const Vec3& p) const {
  // The order is scale, rotate, move. With scale 2, z 90 and localPosition (5,0), point (1,0)
  // becomes (2,0), then (0,2), then (5,2).
  Vec3 s{p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
  double a = localRotation.z * kDeg;
  Vec3 r{s.x * std::cos(a) - s.y * std::sin(a), s.x * std::sin(a) + s.y * std::cos(a), s.z};
  Vec3 local = r + localPosition;
  return parent_ ? parent_->LocalToWorld(local) : local;
}

Vec3 SceneObject::WorldToLocal(const Vec3& world) const {
  // Into this object's parent space first, then undo this object's transform.
  Vec3 p = parent_ ? parent_->WorldToLocal(world) : world;
  Vec3 d = p - localPosition;
  double a = -localRotation.z * kDeg;
  Vec3 r{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), d.z};
  // An axis scaled to zero has no inverse; it yields 0 instead of a division by zero.
  auto safe = [](double v, double s) { return s != 0 ? v / s : 0.0; };
  return {safe(r.x, localScale.x), safe(r.y, localScale.y), safe(r.z, localScale.z)};
}

Vec3 SceneObject::Position() const { return parent_ ? parent_->LocalToWorld(localPosition) : localPosition; }

void SceneObject::SetPosition(const Vec3& world) {
  localPosition = parent_ ? parent_->WorldToLocal(world) : world;
}

// Multiplies axis by axis and ignores rotation, so a parent's x scale goes to x even if the child
// is turned by 90 degrees.
Vec3 SceneObject::LossyScale() const {
  Vec3 s = localScale;
  for (const SceneObject* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

double SceneObject::WorldRotationZ() const {
  // The sum is not wrapped: 270 under a parent at 180 gives 450.
  double r = localRotation.z;
  for (const SceneObject* p = parent_; p; p = p->parent_) r += p->localRotation.z;
  return r;
}

}  // namespace zh
