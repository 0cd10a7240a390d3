#include "platform/gestures.h"

#include <algorithm>

namespace zh {

Gestures::Id Gestures::Add(GestureKind kind, Handler handler, ComponentRef owner) {
  // Handlers of components that are gone (a scene unloaded without OnDisable) would pile up.
  std::erase_if(handlers_, [](const Entry& e) { return e.owner.Set() && !e.owner.get(); });
  Id id = nextId_++;
  handlers_.push_back({id, kind, std::make_shared<Handler>(std::move(handler)), std::move(owner)});
  return id;
}

void Gestures::Remove(Id id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void Gestures::Dispatch(const GestureEvent& e) {
  // The list is copied: a handler added now hears the next event, not this one.
  std::vector<Entry> snapshot;
  for (auto& h : handlers_)
    if (h.kind == e.kind) snapshot.push_back(h);
  for (auto& h : snapshot) {
    bool stillThere =
        std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& x) { return x.id == h.id; });
    if (!stillThere || (h.owner.Set() && !h.owner.get())) continue;
    (*h.handler)(e);
  }
}

}  // namespace zh
