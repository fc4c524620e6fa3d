#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/singleton_mono_awake.h"

namespace vn {
class IGameServices;
}

/// The game-services account: the player's sign-in and the star leaderboard. The game services of this
/// build are the device's own: a sign-in succeeds unless the setting LOCAL_GAME_SERVICES_SIGN_IN is off,
/// and scores go to a leaderboard file in the persistent folder. Results arrive on a later frame.
class GooglePlayGameManager : public SingletonMonoAwake<GooglePlayGameManager> {
  VN_COMPONENT(GooglePlayGameManager, SingletonMonoAwake<GooglePlayGameManager>)

  std::string userID;            ///< the signed-in player's id; empty after a failed sign-in
  bool mAuthenticating = false;  ///< a sign-in is under way
  bool DoneInit = false;         ///< the first sign-in attempt has finished
  bool isAuthenticated = false;
  bool AuthenticatFirst = false;  ///< set on the first successful sign-in

  /// Signs the player in; `callback` receives the result on a later frame. While signed in or signing in,
  /// the call only shows "Login Success!" or "Logging in..." and the popup's OK reports true.
  void Activate(std::function<void(bool)> callback);
  /// Reports `score` (the player's total stars) when signed in; ignored otherwise.
  void PostLeaderboard(int score);

  GooglePlayGameManager();
  ~GooglePlayGameManager() override;
  GooglePlayGameManager(const GooglePlayGameManager& other);

  vn::IGameServices* Services() const { return services_.get(); }

 protected:
  void OnAwake() override;

 private:
  std::unique_ptr<vn::IGameServices> services_;
};
