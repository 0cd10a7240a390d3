/*
 * Owns the object tree, through roots_ and the children of each object, and drives it frame by
 * frame. Components are also kept in the flat list components_, which the updates and the searches
 * by type go through; one that unregisters leaves a null slot there, so loops have to expect
 * nulls. Start brings the components to life, and Tick then runs updates, routines, timed calls
 * and tweens in that order. Destroy only queues an object; FlushDestroys, the last step of Tick,
 * takes it out of the tree and frees it.
 */
#include "platform/scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/path.h"
#include "platform/type_registry.h"

namespace zh {

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), tweens_(engine.random()) {}

Scene::~Scene() {
  Shutdown();
  // Objects go first: their destructors unregister their components.
  timedCalls_.Clear();
  routines_.Clear();
  tweens_.Clear();
  // Emptied by hand, because components that unregister on the way out still need components_ and
  // colliders_ to exist.
  roots_.clear();
}

// The parent, or the scene when parent is null, owns the new object; the returned pointer does
// not. Only objects made after Start get a spawn time here.
SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, name);
  SceneObject* raw = obj.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  if (started_) raw->spawnedAt = engine_.time();
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
  return raw;
}

// The stored index lets Unregister find the slot without a search. The casts in both methods see a
// Collider only while c is whole, so neither may be called from a base class constructor or
// destructor.
void Scene::Register(Component* c) {
  c->sceneIndex_ = components_.size();
  components_.push_back(c);
  if (auto* col = dynamic_cast<Collider*>(c)) colliders_.push_back(col);
}

void Scene::Unregister(Component* c) {
  if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c) {
    // The slot is emptied, not erased, so that loops running by index keep their place and the
    // other stored indices stay right.
    components_[c->sceneIndex_] = nullptr;
    nullComponents_++;
  }
  if (auto* col = dynamic_cast<Collider*>(c)) std::erase(colliders_, col);
}

// Copies one object with its components, then its children, noting each original and its copy in
// map. References still point at the originals until Clone remaps them.
std::unique_ptr<SceneObject> Scene::CloneTree(const SceneObject& src, SceneObject* parent,
                                              std::map<const SceneObject*, SceneObject*>& map) {
  auto obj = std::make_unique<SceneObject>(*this, src.name);
  obj->parent_ = parent;
  obj->localPosition = src.localPosition;
  obj->localScale = src.localScale;
  obj->localRotation = src.localRotation;
  obj->activeSelf_ = src.activeSelf_;
  map[&src] = obj.get();
  for (auto& c : src.components_) {
    auto copy = Types().Clone(*c);
    if (copy) obj->Attach(std::move(copy), false);
  }
  for (auto& ch : src.children_) obj->children_.push_back(CloneTree(*ch, obj.get(), map));
  return obj;
}

namespace {

// Redirects a reference only when its target was copied too; one that leads outside the cloned
// tree keeps its target.
class RemapVisitor : public RefVisitor {
 public:
  explicit RemapVisitor(const std::map<const SceneObject*, SceneObject*>& m) : map_(m) {}
  void Visit(ObjectRef& ref) override {
    auto it = map_.find(ref.get());
    if (it != map_.end()) ref = it->second->Ref();
  }

 private:
  const std::map<const SceneObject*, SceneObject*>& map_;
};

}  // namespace

// A null parent puts the copy beside the original. Remapping waits until the whole tree is copied,
// because a component may refer to an object that is copied after it.
SceneObject* Scene::Clone(const SceneObject& original, SceneObject* parent) {
  if (!parent) parent = original.parent_;
  std::map<const SceneObject*, SceneObject*> map;
  auto tree = CloneTree(original, parent, map);
  // References into the original tree now point into the copy.
  RemapVisitor remap(map);
  for (auto& [src, dst] : map) {
    for (auto& c : dst->components_) {
      if (!c->type()) continue;
      for (const FieldInfo* f : c->type()->AllFields())
        if (f->visit) f->visit(*c, remap);
    }
  }
  SceneObject* raw = tree.get();
  if (started_) raw->spawnedAt = engine_.time();
  (parent ? parent->children_ : roots_).push_back(std::move(tree));
  std::vector<SceneObject*> changed;
  raw->activeInHierarchy_ = false;
  raw->RefreshHierarchy(parent ? parent->activeInHierarchy_ : true, changed);
  // Before Start nothing is synced here, as Start does that for all components at once.
  if (started_)
    for (SceneObject* o : changed) o->SyncComponents();
  return raw;
}

// A second call for the same object does nothing, and the pointer stays usable until the next
// flush.
void Scene::Destroy(SceneObject* obj) {
  if (!obj || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  pendingDestroy_.push_back(obj);
}

void Scene::FlushDestroys() {
  // OnDisable may queue further objects, so batches are taken until none are left. They hold
  // references because freeing a parent also frees a queued child, whose reference then reads
  // null.
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectRef> batch;
    for (SceneObject* o : pendingDestroy_) batch.push_back(o->Ref());
    pendingDestroy_.clear();
    for (auto& ref : batch) {
      SceneObject* o = ref.get();
      if (!o) continue;  // went with an ancestor
      // Switch the tree off first so OnDisable runs while everything still exists.
      std::vector<SceneObject*> all;
      // The tree is listed before any callback runs, so one that changes child lists does not
      // disturb the walk.
      Walk(*o, [&](SceneObject& x) { all.push_back(&x); });
      for (SceneObject* x : all)
        for (auto& c : x->components_) {
          c->StopAllRoutines();
          c->CancelInvoke();
          if (c->live_) {
            // Cleared before the callback, so that a call leading back here does not disable the
            // component twice.
            c->live_ = false;
            c->OnDisable();
          }
          c->destroyed_ = true;
        }
      // The callbacks above may have removed the object, so it is looked up again.
      o = ref.get();
      if (!o) continue;
      auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == o; });
      if (it != siblings.end()) {
        // Taken out of the list first and freed at the end of this block, so its destructors run
        // when the sibling list is whole again.
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        siblings.erase(it);
      }
    }
  }
  // Packs the list when more than 64 slots and over half of them are empty: 100 of 150 is enough,
  // 100 of 250 is not. Packing moves the slots, so it must not happen inside a loop over
  // components_, and the indices have to be renumbered for Unregister.
  if (nullComponents_ > 64 && nullComponents_ * 2 > components_.size()) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = i;
    nullComponents_ = 0;
  }
}

// A path must start at a root, and roots of the same name are tried in turn. A bare name prefers a
// root and otherwise takes the first object met in the walk.
SceneObject* Scene::Find(const std::string& pathOrName) const {
  if (pathOrName.empty()) return nullptr;
  size_t slash = pathOrName.find('/');
  std::string first = pathOrName.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != first) continue;
    if (slash == std::string::npos) return r.get();
    if (SceneObject* o = r->FindDescendant(pathOrName.substr(slash + 1))) return o;
  }
  if (slash != std::string::npos) return nullptr;
  SceneObject* found = nullptr;
  ForEachObject([&](SceneObject& o) {
    if (!found && o.name == pathOrName) found = &o;
  });
  return found;
}

std::vector<SceneObject*> Scene::FindAll(const std::string& name) const {
  std::vector<SceneObject*> out;
  ForEachObject([&](SceneObject& o) {
    if (o.name == name) out.push_back(&o);
  });
  return out;
}

// Prefers the first live component of the type and falls back on the first one that is not live.
Component* Scene::FindComponent(const TypeInfo& type) const {
  Component* any = nullptr;
  for (Component* c : components_) {
    if (!c || !c->type() || !c->type()->IsA(type)) continue;
    if (c->IsLive()) return c;
    if (!any) any = c;
  }
  return any;
}

const AnimationClip* Scene::Clip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

void Scene::AddClip(AnimationClip clip) {
  // The key is copied out before the move empties clip.name. A clip with a name already in use
  // replaces the earlier one.
  std::string key = clip.name;
  clips_[key] = std::move(clip);
}

// The result points into the Path component and is valid only as long as that component is.
const std::vector<Vec3>* Scene::PathNodes(const std::string& name) const {
  for (Component* c : components_)
    if (auto* p = dynamic_cast<Path*>(c))
      if (p->pathName == name) return &p->nodes;
  return nullptr;
}

Camera* Scene::MainCamera() const {
  Camera* best = nullptr;
  // The strict comparison lets the camera registered first win when depths are equal.
  for (Component* c : components_)
    if (auto* cam = dynamic_cast<Camera*>(c))
      if (cam->IsLive() && (!best || cam->depth > best->depth)) best = cam;
  return best;
}

void Scene::Start() {
  if (started_) return;
  started_ = true;
  // Goes by index and reads the size anew each time, since SyncLive may add components; those are
  // then synced as well.
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]) c->SyncLive();
}

void Scene::Tick() {
  size_t count = components_.size();  // components made this frame update from the next
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->live_) c->Update();
  }
  // The frame's game step was taken at the scale in force when it began; a tap
  // or an update may have changed the scale since (the pause), and what runs
  // from here on runs at the new one, or a slide timed for the frozen clock
  // would end in this very frame.
  const double dt = engine_.clock().realDelta * engine_.timeScale();
  // Game time is a sum of frame steps, so six steps of 1/60 s can fall a hair
  // short of 0.1 s; a wait that is due within rounding is due now.
  double now = engine_.time();
  // At 1/60 s a step the first term is about 1.7e-8 s. With the game frozen dt is 0, and eight
  // rounding steps of the clock value remain.
  double slack =
      std::max(dt * 1e-6, 8 * (std::nextafter(now, std::numeric_limits<double>::infinity()) - now));
  routines_.RunDue(now, engine_.clock().frame, slack);
  timedCalls_.RunDue(now, slack);
  // The scale is read again because a routine or timed call may have changed it since dt was
  // worked out.
  tweens_.Advance(engine_.clock().realDelta * engine_.timeScale());
  FlushDestroys();
}

// Disables all live components before marking any as destroyed, so no callback meets one already
// marked here. The destructor calls this too, and the flag makes the second call do nothing.
void Scene::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (Component* c : components_)
    if (c && c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  for (Component* c : components_)
    if (c) c->destroyed_ = true;
}

}  // namespace zh
