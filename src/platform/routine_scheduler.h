// Runs the waiting routines of a scene when their game-time wait is over.
#pragma once

#include <string>
#include <vector>

#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class RoutineScheduler {
 public:
  // Runs the first step now, then keeps the routine until it ends.
  void Start(Component& comp, const std::string& name, Routine routine, double now);
  void Stop(Component& comp, const std::string* name);  // null = all of comp's
  bool Running(const Component& comp, const std::string& name) const;
  void RunDue(double now);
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
  };
  void Compact();
  std::vector<Entry> entries_;
  int depth_ = 0;  // steps running now: no frame may be freed while > 0
  bool inPass_ = false;
};

}  // namespace zh
