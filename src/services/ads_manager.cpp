/*
 * Takes rewarded-video requests, reports them to analytics and ends them in the caller's error
 * action. OnAwake builds the mediation, Start subscribes to its availability a second later, and
 * ShowRewardedVideo records the request, counts the failure and posts the error action to the main
 * thread. Counters live in the user journey and events go through TrackingLog; when either is
 * absent that part is skipped and the request still ends normally.
 */
#include "services/ads_manager.h"

#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/scene/field_table.h"
#include "platform/services/local_ad_mediation.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"
#include "services/tracking_helper.h"
#include "services/tracking_log.h"
#include "services/user_journey_sum.h"

namespace {

// `param` alternates names and values, as in {"ad_reward", "none"}, so entries must be added in
// pairs.
void Send(const std::string& evt, std::vector<std::string> param) {
  if (TrackingLog* log = TrackingLog::Instance()) log->SendEventWithSessionInfo(evt, std::move(param));
}

// The record's counters belong to the user journey; without a helper there is nothing to count into.
UserJourneySum* Journey() {
  // Either link may be missing, so callers test the result before counting. It points into the
  // helper, so it is fetched for each use and not kept.
  TrackingLog* log = TrackingLog::InstanceOrNull();
  TrackingHelper* helper = log ? log->trackingHelper.Get() : nullptr;
  return helper ? &helper->userJourneySum : nullptr;
}

}  // namespace

void AdsManager::Reflect(vn::FieldTable<AdsManager>&) {}
VN_DEFINE_COMPONENT(AdsManager)

AdsManager::AdsManager() = default;
// Defined here because the header only declares IAdMediation, and unique_ptr needs the complete
// type to delete it.
AdsManager::~AdsManager() = default;
// Only the two keys are copied. The mediation has a single owner and cannot be, and callbacks,
// availability and request texts start from their defaults.
AdsManager::AdsManager(const AdsManager& other)
    : SingletonMonoAwake<AdsManager>(other), APP_KEY_ANDROID(other.APP_KEY_ANDROID), APP_KEY_IOS(other.APP_KEY_IOS) {}

void AdsManager::OnAwake() {
  vn::Settings& settings = vn::Settings::Instance();
  APP_KEY_ANDROID = settings.GetString("ADS_APP_KEY_ANDROID");
  APP_KEY_IOS = settings.GetString("ADS_APP_KEY_IOS");
  // Must exist before Start's delayed step, since SetUpRewardedVideo uses mediation_ without a
  // null test.
  mediation_ = std::make_unique<vn::LocalAdMediation>();
  // The banner unit is set up with the others but never requested.
  mediation_->Init(APP_KEY_ANDROID, {settings.GetString("ADS_UNIT_REWARDED_VIDEO", "rewarded_video"),
                                     settings.GetString("ADS_UNIT_INTERSTITIAL", "interstitial"),
                                     settings.GetString("ADS_UNIT_BANNER", "banner")});
  mediation_->ValidateIntegration();
  mediation_->SetNetworkTracking(true);
}

// Both parameters are taken by value so that they live in the coroutine across the wait; a
// reference could outlast the caller's object.
vn::Routine AdsManager::Delay(float time, std::function<void()> action) {
  co_await vn::WaitForSeconds(time);
  if (action) action();
}

void AdsManager::Start() {
  StartCoroutine(Delay(1.0f, [this] { SetUpRewardedVideo(); }));
}

void AdsManager::SetUpRewardedVideo() {
  // The handler holds a Ref and looks the manager up on each call, so a report that comes after
  // the manager has gone does nothing.
  vn::Ref<AdsManager> self(this);
  mediation_->onRewardedVideoAvailabilityChanged = [self](bool available) {
    if (AdsManager* ads = self.Get()) ads->RewardedVideoAvailabilityChanged(available);
  };
  if (UserJourneySum* journey = Journey()) ++journey->ads_rewardedvideo_request;
  Send("ads_rewardedvideo00_request", {"ad_reward", "none"});
}

// Losing availability counts as a new request. With a journey present, set-up followed by true and
// then false leaves 2 requests and 1 fill.
void AdsManager::RewardedVideoAvailabilityChanged(bool available) {
  rewardedVideoAvailability = available;
  UserJourneySum* journey = Journey();
  if (available) {
    if (journey) ++journey->ads_rewardedvideo_fill;
    Send("ads_rewardedvideo02_fill", {"ad_reward", "none"});
  } else {
    if (journey) ++journey->ads_rewardedvideo_request;
    Send("ads_rewardedvideo00_request", {"ad_reward", "none"});
  }
}

void AdsManager::Later(std::function<void()> action) {
  if (!action) return;
  if (vn::FrameLoop* loop = Loop()) {
    // A posted action runs after the caller has returned, so an error handler can start another
    // request without nesting inside ShowRewardedVideo.
    loop->mainThread().Post(std::move(action));
    return;
  }
  vn::Log::Error("AdsManager: no frame loop to report the ad result on; the result is reported now");
  action();
}

// Availability decides only whether the extra log line is written; with or without an ad, the
// failure events and the error action follow.
void AdsManager::ShowRewardedVideo(std::function<void()> _Rewardcallback, std::function<void()> _errorcallback,
                                   std::function<void()> _noRewardcallback, const std::string& _reward,
                                   const std::string& _game_level, const std::string& _game_progression) {
  RewardCallback = std::move(_Rewardcallback);
  Errorcallback = std::move(_errorcallback);
  NoRewardCallback = std::move(_noRewardcallback);
  isReward = false;
  reward = _reward;
  Reward_game_level = _game_level;
  Reward_game_progression = _game_progression;
  videoAd_ShowTime = vn::Device::Now();
  Send("ads_rewardedvideo04_request_show",
       {"ad_reward", reward, "game_level", Reward_game_level, "game_progression", Reward_game_progression});

  if (rewardedVideoAvailability || (mediation_ && mediation_->IsInterstitialReady())) {
    // Only a mediation with an ad network fills, and showing what it filled is not part of this build:
    // the request fails rather than grant a reward nobody watched.
    vn::Log::Error("AdsManager: an ad is ready but this build cannot show it; the request fails");
  }
  UserJourneySum* journey = Journey();
  if (journey) ++journey->ads_rewardedvideo_show_failed;
  Send("ads_rewardedvideo06_show_failed", {"ad_reward", reward, "game_level", Reward_game_level, "game_progression",
                                           Reward_game_progression, "description", "not_available"});
  // One call adds one to both failure counters, so their sum is twice the number of failed
  // requests.
  if (journey) ++journey->ads_interstitial_show_failed;
  Send("ads_interstitial06_show_failed", {"ad_reward", reward, "game_level", Reward_game_level, "game_progression",
                                          Reward_game_progression, "description", "not_available"});
  // The callback is copied, not moved: a second request may overwrite the member before the posted
  // action runs, and the first caller still gets its own.
  Later(Errorcallback);
}

// mediation_ is null until OnAwake, so an earlier pause is ignored.
void AdsManager::OnApplicationPause(bool paused) {
  if (mediation_) mediation_->OnApplicationPause(paused);
}
