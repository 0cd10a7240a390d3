// Timed calls: a component's named method run after a delay in game time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object_ref.h"

namespace zh {

class TimedCalls {
 public:
  void Schedule(Component& comp, const std::string& method, double due);
  void Cancel(Component& comp, const std::string* method);  // null = all of comp's
  bool Pending(const Component& comp, const std::string& method) const;
  // Calls of comp still to run.
  size_t Count(const Component& comp) const;
  // Runs every call due at or before now, in due order (ties: first scheduled first).
  void RunDue(double now, double slack = 0);
  size_t Size() const { return heap_.size() + incoming_.size(); }
  void Clear();

 private:
  struct Entry {
    double due;
    uint64_t seq;
    ComponentRef comp;
    std::string method;
    bool cancelled = false;
  };
  static bool Later(const Entry& a, const Entry& b) {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
  std::vector<Entry> heap_;
  std::vector<Entry> incoming_;  // scheduled while RunDue runs
  uint64_t nextSeq_ = 0;
  bool running_ = false;
};

}  // namespace zh
