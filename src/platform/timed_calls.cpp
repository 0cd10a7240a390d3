/*
 * Keeps delayed method calls in a binary heap whose front is the earliest due, and runs them by
 * name once RunDue is given a late enough time. Cancelling only flags an entry, which stays queued
 * until its time comes. A component's pendingCalls_ rises on scheduling and falls when the call is
 * cancelled or about to run.
 */
#include "platform/timed_calls.h"

#include <algorithm>

#include "platform/component.h"

namespace zh {

void TimedCalls::Schedule(Component& comp, const std::string& method, double due) {
  comp.pendingCalls_++;
  Entry e{due, nextSeq_++, comp.Handle(), method};
  if (running_) {
    // Calls made while the due ones run wait for the next frame, so a method
    // that schedules itself with no delay cannot spin forever.
    incoming_.push_back(std::move(e));
    return;
  }
  heap_.push_back(std::move(e));
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void TimedCalls::Cancel(Component& comp, const std::string* method) {
  for (auto* list : {&heap_, &incoming_})
    for (auto& e : *list)
      if (!e.cancelled && e.comp.get() == &comp && (!method || e.method == *method)) {
        // Taking the entry out here would break the heap order, so RunDue drops it when it is
        // popped.
        e.cancelled = true;
        comp.pendingCalls_--;
      }
}

bool TimedCalls::Pending(const Component& comp, const std::string& method) const {
  for (auto* list : {&heap_, &incoming_})
    for (auto& e : *list)
      if (!e.cancelled && e.comp.get() == &comp && e.method == method) return true;
  return false;
}

size_t TimedCalls::Count(const Component& comp) const {
  size_t n = 0;
  for (auto* list : {&heap_, &incoming_})
    for (auto& e : *list)
      if (!e.cancelled && e.comp.get() == &comp) ++n;
  return n;
}

void TimedCalls::RunDue(double now, double slack) {
  running_ = true;
  // With now at 2.0 and slack 0.01, a call due at 2.005 runs and one due at 2.02 waits.
  while (!heap_.empty() && heap_.front().due <= now + slack) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    Entry e = std::move(heap_.back());
    heap_.pop_back();
    Component* c = e.comp.get();
    if (e.cancelled || !c) continue;
    // Lowered before the call, so inside the method the running call no longer counts as pending.
    c->pendingCalls_--;
    c->CallMethod(e.method);
  }
  running_ = false;
  for (auto& e : incoming_) {
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }
  incoming_.clear();
}

void TimedCalls::Clear() {
  heap_.clear();
  incoming_.clear();
}

}  // namespace zh
