#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vn {

/// One thread that runs posted work in order: file reads and checks that must not hold up a frame. Work
/// hands its results back itself (normally by posting to the main-thread queue).
class BackgroundWorker {
 public:
  BackgroundWorker();
  /// Finishes the work that is running, drops what has not started, and joins the thread.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  /// Thread-safe.
  void Post(std::function<void()> work);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace vn
