#pragma once
#include <memory>
#include <string>

#include "platform/services/i_social_network.h"

namespace vn {

class MainThreadQueue;

/// The social network of this device: it initialises on a later frame and has no logged-in user until a
/// sign-in is made.
class LocalSocialNetwork : public ISocialNetwork {
 public:
  explicit LocalSocialNetwork(MainThreadQueue& queue) : queue_(queue) {}

  bool IsInitialized() const override { return initialized_; }
  void Init(const std::string& appId, std::function<void()> done) override;
  void ActivateApp() override { activated_ = true; }
  bool IsLoggedIn() const override { return !userId_.empty(); }
  void RefreshCurrentAccessToken() override {}
  std::string CurrentUserId() const override { return userId_; }

  bool Activated() const { return activated_; }

 private:
  MainThreadQueue& queue_;
  bool initialized_ = false;
  bool activated_ = false;
  std::string appId_;
  std::string userId_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vn
