#include "platform/routine_scheduler.h"

#include <algorithm>

#include "platform/component.h"

namespace zh {

void RoutineScheduler::Start(Component& comp, const std::string& name, Routine routine, double now,
                             uint64_t frame) {
  comp.runningRoutines_++;
  entries_.push_back(Entry{comp.Handle(), &comp, name, std::move(routine), now, false, frame});
  size_t index = entries_.size() - 1;
  depth_++;
  // The first step runs inside the start call.
  double wait = entries_[index].routine.Step();
  depth_--;
  Entry& e = entries_[index];
  if (e.routine.Done() && !e.stopped) {
    e.stopped = true;
    comp.runningRoutines_--;
  }
  e.wakeAt = now + wait;
  if (depth_ == 0 && !inPass_) Compact();
}

void RoutineScheduler::Stop(Component& comp, const std::string* name) {
  for (auto& e : entries_)
    if (!e.stopped && e.raw == &comp && e.comp.get() == &comp && (!name || e.name == *name)) {
      e.stopped = true;
      comp.runningRoutines_--;
    }
  // A routine may stop itself mid-step; its frame is freed only once no step runs.
  if (depth_ == 0 && !inPass_) Compact();
}

bool RoutineScheduler::Running(const Component& comp, const std::string& name) const {
  for (auto& e : entries_)
    if (!e.stopped && e.raw == &comp && e.comp.get() == &comp && e.name == name) return true;
  return false;
}

void RoutineScheduler::RunDue(double now, uint64_t frame, double slack) {
  inPass_ = true;
  size_t count = entries_.size();  // routines started during the pass wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    // A routine started earlier in this frame (input, Update) already ran its step in it.
    if (entries_[i].stopped || entries_[i].wakeAt > now + slack || entries_[i].startFrame == frame) continue;
    Component* c = entries_[i].comp.get();
    if (!c) {
      entries_[i].stopped = true;
      continue;
    }
    depth_++;
    double wait = entries_[i].routine.Step();
    depth_--;
    Entry& e = entries_[i];
    if (e.stopped) continue;
    if (e.routine.Done()) {
      e.stopped = true;
      c->runningRoutines_--;
    } else {
      e.wakeAt = now + wait;
    }
  }
  inPass_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

void RoutineScheduler::Clear() { entries_.clear(); }

}  // namespace zh
