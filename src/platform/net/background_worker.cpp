/*
 * Runs posted work on one thread, one item at a time in posting order, taking each item out under
 * the lock but running it unlocked, so that work can itself call Post.
 */
#include "platform/net/background_worker.h"

#include "platform/core/dispatch.h"

namespace vn {

// thread_ is declared last, so the mutex, condition variable, queue and flag exist before Run uses
// them.
BackgroundWorker::BackgroundWorker() : thread_([this] { Run(); }) {}

BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void BackgroundWorker::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void BackgroundWorker::Run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    Dispatch(nullptr, "background work", work);
  }
}

}  // namespace vn
