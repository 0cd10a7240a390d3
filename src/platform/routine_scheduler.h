// Runs the waiting routines of a scene when their game-time wait is over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class RoutineScheduler {
 public:
  // Runs the first step now, then keeps the routine until it ends. frame is
  // the engine frame it starts in: its next step waits for a later frame.
  void Start(Component& comp, const std::string& name, Routine routine, double now, uint64_t frame = 0);
  void Stop(Component& comp, const std::string* name);  // null = all of comp's
  bool Running(const Component& comp, const std::string& name) const;
  // Due means woken at or before now + slack (rounding of summed frame steps).
  void RunDue(double now, uint64_t frame = UINT64_MAX, double slack = 0);
  size_t Size() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    ComponentRef comp;
    Component* raw;  // identity only; compared, never dereferenced without comp
    std::string name;
    Routine routine;
    double wakeAt = 0;
    bool stopped = false;
    uint64_t startFrame = 0;
  };
  void Compact();
  std::vector<Entry> entries_;
  int depth_ = 0;  // steps running now: no frame may be freed while > 0
  bool inPass_ = false;
};

}  // namespace zh
