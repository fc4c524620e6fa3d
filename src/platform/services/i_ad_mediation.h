#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vn {

/// An ad mediation SDK as far as the game uses it so far: start-up, the rewarded video's availability and
/// whether an interstitial is loaded. Notifications arrive on the main thread.
class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  virtual void Init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
  /// Logs what is missing from the set-up (keys, units); changes nothing.
  virtual void ValidateIntegration() = 0;
  virtual void SetNetworkTracking(bool on) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  /// Raised when a rewarded video becomes ready or stops being ready.
  std::function<void(bool available)> onRewardedVideoAvailabilityChanged;
};

}  // namespace vn
