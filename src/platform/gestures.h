// The touch-gesture service: touch-start, touch-down (every frame while held),
// touch-up and tap events with the object under the finger.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

enum class GestureKind { TOUCH_START, TOUCH_DOWN, TOUCH_UP, TAP };

struct GestureEvent {
  GestureKind kind;
  ObjectRef picked;  // nearest enabled collider of an active object, or empty
  Vec2 screen;       // pixels, y down
  Vec3 world;        // on the camera's plane (z = 0)
  SceneObject* Picked() const { return picked.get(); }
};

class Gestures {
 public:
  using Handler = std::function<void(const GestureEvent&)>;
  using Id = uint64_t;

  // The owner's handler is skipped once the owner is gone.
  Id Add(GestureKind kind, Handler handler, ComponentRef owner = {});
  void Remove(Id id);
  // Handlers added during an event get the next one; removed ones are not called.
  void Dispatch(const GestureEvent& e);
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    Id id;
    GestureKind kind;
    std::shared_ptr<Handler> handler;
    ComponentRef owner;
  };
  std::vector<Entry> handlers_;
  Id nextId_ = 1;
};

}  // namespace zh
