/*
 * Collects callbacks from any thread under a lock, then runs them in posting order from Drain.
 */
#include "platform/core/main_thread_queue.h"

#include "platform/core/dispatch.h"

namespace vn {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
  posted_.store(true, std::memory_order_release);
}

size_t MainThreadQueue::Drain() {
  if (!posted_.load(std::memory_order_acquire)) return 0;
  {
    std::lock_guard lock(mutex_);
    posted_.store(false, std::memory_order_relaxed);
    if (queue_.empty()) return 0;
    running_.swap(queue_);
  }
  // The lock is released by now, so a callback may call Post without deadlocking; its work lands
  // in the emptied queue_.
  for (auto& work : running_)
    if (work) Dispatch(nullptr, "main-thread callback", work);
  const size_t count = running_.size();
  running_.clear();
  return count;
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace vn
