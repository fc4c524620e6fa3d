#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vn {

/// The game-services platform: the local user's sign-in and score reports to leaderboards. Every completion
/// arrives on the main thread on a later frame than the call, also when it fails.
class IGameServices {
 public:
  using AuthenticateDone = std::function<void(bool success, const std::string& error)>;
  using ReportDone = std::function<void(bool success)>;

  virtual ~IGameServices() = default;

  virtual void SetDebugLog(bool on) = 0;
  /// Makes this service the platform's game services; call before Authenticate.
  virtual void Activate() = 0;
  /// Signs the local user in. May throw when the sign-in cannot even start; `done` then never runs.
  virtual void Authenticate(AuthenticateDone done) = 0;
  virtual bool IsAuthenticated() const = 0;
  /// Empty until a sign-in has succeeded.
  virtual std::string LocalUserId() const = 0;
  virtual std::string LocalUserName() const = 0;
  /// Reports `score` for the signed-in user; fails when nobody is signed in.
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, ReportDone done) = 0;
};

}  // namespace vn
