#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace vn {

/// Work finished on other threads (downloads, database calls, audio events) is posted here and run
/// on the main thread at one fixed point of the frame. Post is thread-safe; Drain is main-thread only.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  /// Runs what was posted before the call; work posted while draining waits for the next frame.
  size_t Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::atomic<bool> posted_{false};  // queue_ may hold work: Drain takes the lock only then
  std::vector<std::function<void()>> queue_;
  // The batch being run; swapped with queue_ and kept, so that a steady frame allocates nothing.
  std::vector<std::function<void()>> running_;
};

}  // namespace vn
