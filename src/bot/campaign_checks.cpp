/*
 * Listens to a running engine and turns broken rules into a capped list of timed faults. Watch
 * hooks the store's writes to Heard and the end of a scene to CheckObjects, which the owner also
 * calls while the scene runs. Both hooks capture this object, so it must stay in place until Stop
 * removes them, and Stop must run while the engine still exists.
 */
#include "bot/campaign_checks.h"

#include <cstdio>
#include <utility>

#include "bot/scene_reading.h"
#include "fight/saved_state.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/store.h"

namespace zh {

namespace {

using S = SavedState;
// Later faults are dropped, so one that repeats cannot fill the list without end.
constexpr size_t kMaxFaults = 50;

}  // namespace

void CampaignChecks::Watch(Engine& engine) {
  engine_ = &engine;
  engine.store().watcher = [this](const std::string& key, std::optional<int> value) { Heard(key, value); };
  engine.onSceneLeaving = [this](Scene& scene) { CheckObjects(scene, true); };
}

void CampaignChecks::Stop() {
  if (!engine_) return;
  engine_->store().watcher = nullptr;
  engine_->onSceneLeaving = nullptr;
  engine_ = nullptr;
}

void CampaignChecks::Fault(const std::string& what) {
  if (faults_.size() >= kMaxFaults) return;
  char at[32];
  std::snprintf(at, sizeof at, "%.1f s: ", engine_ ? engine_->clock().realTime : 0.0);
  faults_.push_back(at + what);
}

// Reading also resets the sum, so each coin is credited to one fight only.
int CampaignChecks::TakeSpent() { return std::exchange(spent_, 0); }

void CampaignChecks::Learn(const Scene& scene) {
  // The store names are the scenes' own: every weapon and item names the keys it reads.
  for (Component* c : scene.components()) {
    if (!c) continue;
    for (const char* field : {"nameInPP", "nameInPlayerPrefs"}) {
      std::string name = reading::Text(*c, field);
      if (!name.empty()) storeNames_.insert(name);
    }
  }
}

// Must run before the write takes effect, because the old value is read from the store here. An
// empty value means the key is being deleted.
void CampaignChecks::Heard(const std::string& key, std::optional<int> value) {
  Store& store = engine_->store();
  int lo = 0, hi = 0;
  if (value) {
    bool known = S::KeyRange(key, storeNames_, lo, hi);
    // A scene that is starting may write an item key before it has been looked at.
    if (!known && engine_->scene()) {
      Learn(*engine_->scene());
      known = S::KeyRange(key, storeNames_, lo, hi);
    }
    if (!known)
      Fault("a key the catalogue does not know was written: \"" + key + "\" = " + std::to_string(*value));
    else if (*value < lo || *value > hi)
      Fault("\"" + key + "\" = " + std::to_string(*value) + " is outside " + std::to_string(lo) + ".." +
            std::to_string(hi));
  }
  // A key's first write has nothing to fall from, so only keys already present can lose progress.
  const bool had = store.HasKey(key);
  const int before = store.GetInt(key);
  if (S::IsProgress(key, storeNames_) && had) {
    if (!value) Fault("progress \"" + key + "\" was deleted");
    if (value && *value < before)
      Fault("progress \"" + key + "\" went down from " + std::to_string(before) + " to " +
            std::to_string(*value));
  }
  // Only falls count: 500 to 380 adds 120, and a rise adds nothing.
  if (key == S::kGameMoney && value && *value < before) spent_ += before - *value;
}

void CampaignChecks::CheckObjects(Scene& scene, bool leaving) {
  const double now = scene.engine().time();
  scene.ForEachObject([&](SceneObject& o) {
    // Skips objects with a negative spawnedAt and those already reported, so a lingering object
    // yields one fault, not one per check.
    if (o.spawnedAt < 0 || now - o.spawnedAt <= kMaxObjectLife || reported_.count(&o)) return;
    reported_.insert(&o);
    Fault("\"" + o.Path() + "\", made by " + scene.name() + ", is still there " +
          std::to_string(static_cast<int>(now - o.spawnedAt)) + " s later" +
          (leaving ? " as the scene is left" : ""));
  });
  // Objects are remembered by address, which a later scene may reuse for a new object.
  if (leaving) reported_.clear();
}

}  // namespace zh
