/*
 * Completes initialisation through the main thread queue: the app id and flag are set just before
 * done runs, unless the object is gone. An empty id only draws a warning.
 */
#include "platform/services/local_social_network.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"

namespace vn {

void LocalSocialNetwork::Init(const std::string& appId, std::function<void()> done) {
  if (appId.empty()) Log::Warning("LocalSocialNetwork: the app id is empty; set SOCIAL_APP_ID");
  std::weak_ptr<int> alive = alive_;
  queue_.Post([this, alive, appId, done = std::move(done)] {
    if (alive.expired()) return;
    appId_ = appId;
    initialized_ = true;
    if (done) done();
  });
}

}  // namespace vn
