#pragma once
#include <functional>
#include <string>

namespace vn {

/// A social network SDK as far as the game's start-up uses it: initialisation and the logged-in user.
class ISocialNetwork {
 public:
  virtual ~ISocialNetwork() = default;

  virtual bool IsInitialized() const = 0;
  /// `done` runs on the main thread on a later frame, once IsInitialized() is true.
  virtual void Init(const std::string& appId, std::function<void()> done) = 0;
  /// Tells the network the app was opened.
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void RefreshCurrentAccessToken() = 0;
  /// The user id of the current access token; empty when nobody is logged in.
  virtual std::string CurrentUserId() const = 0;
};

}  // namespace vn
