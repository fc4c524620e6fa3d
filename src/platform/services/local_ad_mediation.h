#pragma once
#include <string>
#include <vector>

#include "platform/services/i_ad_mediation.h"

namespace vn {

/// Mediation without an ad network behind it: it starts and checks its set-up like a real one, but no
/// video and no interstitial ever fills, so every request for an ad takes its "not available" path.
class LocalAdMediation : public IAdMediation {
 public:
  void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
  void ValidateIntegration() override;
  void SetNetworkTracking(bool on) override { networkTracking_ = on; }
  bool IsRewardedVideoAvailable() const override { return false; }
  bool IsInterstitialReady() const override { return false; }
  void OnApplicationPause(bool paused) override { paused_ = paused; }

  bool Initialized() const { return initialized_; }
  bool NetworkTracking() const { return networkTracking_; }
  bool Paused() const { return paused_; }

 private:
  bool initialized_ = false;
  bool networkTracking_ = false;
  bool paused_ = false;
  std::string appKey_;
  std::vector<std::string> adUnits_;
};

}  // namespace vn
