/*
 * Keeps the key and ad units given at start-up and reports gaps in them through the log,
 * contacting no network.
 */
#include "platform/services/local_ad_mediation.h"

#include "platform/core/log.h"
#include "platform/core/outside_text.h"

namespace vn {

void LocalAdMediation::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  appKey_ = appKey;
  adUnits_ = adUnits;
  initialized_ = true;
  Log::Info("LocalAdMediation: started without an ad network; no video or interstitial will fill");
}

void LocalAdMediation::ValidateIntegration() {
  // No check returns early, so one call reports every gap. Before Init the key is still empty, so
  // both warnings appear and the count is 0.
  if (!initialized_) Log::Warning("LocalAdMediation: integration check before Init");
  if (appKey_.empty()) Log::Warning("LocalAdMediation: the application key is empty; set ADS_APP_KEY_ANDROID");
  for (const std::string& unit : adUnits_)
    if (unit.empty()) Log::Warning("LocalAdMediation: an ad unit name is empty; check the ADS_UNIT_* settings");
  Log::Info("LocalAdMediation: integration checked, " + std::to_string(adUnits_.size()) + " ad units");
}

}  // namespace vn
