#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/singleton_mono_awake.h"

namespace vn {
class ISocialNetwork;
}

/// The social network: its SDK is started when the manager is created, and the logged-in user's id is
/// taken from it. The social network of this build is the device's own (SOCIAL_APP_ID names the app).
class FacebookManager : public SingletonMonoAwake<FacebookManager> {
  VN_COMPONENT(FacebookManager, SingletonMonoAwake<FacebookManager>)

  std::string UserID;     ///< the logged-in user's id; empty until known, never cleared
  bool DoneInit = false;  ///< the SDK's start-up has finished
  std::function<void(bool)> callback;
  std::function<void()> sharesuccesscallback;

  bool isLogin() const;

  FacebookManager();
  ~FacebookManager() override;
  FacebookManager(const FacebookManager& other);

  vn::ISocialNetwork* Network() const { return network_.get(); }

 protected:
  void OnAwake() override;

 private:
  void InitCallback();

  std::unique_ptr<vn::ISocialNetwork> network_;
};
