#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ui/singleton_mono_awake.h"

namespace vn {
class IAdMediation;
}

/// The game's one door to the ad mediation: rewarded videos for the shop's video skins and the lose
/// screen's skip. The mediation of this build has no ad network, so every request ends in its error
/// action, on a later frame, and no reward is ever granted.
class AdsManager : public SingletonMonoAwake<AdsManager> {
  VN_COMPONENT(AdsManager, SingletonMonoAwake<AdsManager>)

  std::string APP_KEY_ANDROID;  ///< setting ADS_APP_KEY_ANDROID; the key given to the mediation
  std::string APP_KEY_IOS;      ///< setting ADS_APP_KEY_IOS
  std::function<void()> RewardCallback;
  std::function<void()> NoRewardCallback;
  std::function<void()> Errorcallback;
  bool rewardedVideoAvailability = false;
  bool isReward = false;
  std::string reward;
  std::string Reward_game_level;
  std::string Reward_game_progression;
  std::chrono::system_clock::time_point videoAd_ShowTime;

  /// Asks for a rewarded video. Exactly one of the actions runs later, never inside this call; absent
  /// actions are skipped. The texts are reported with the request's analytics events.
  void ShowRewardedVideo(std::function<void()> _Rewardcallback, std::function<void()> _errorcallback,
                         std::function<void()> _noRewardcallback, const std::string& _reward,
                         const std::string& _game_level, const std::string& _game_progression);
  vn::Routine Delay(float time, std::function<void()> action);

  AdsManager();
  ~AdsManager() override;
  AdsManager(const AdsManager& other);

  void Start() override;
  void OnApplicationPause(bool paused) override;

  vn::IAdMediation* Mediation() const { return mediation_.get(); }

 protected:
  void OnAwake() override;

 private:
  void SetUpRewardedVideo();
  void RewardedVideoAvailabilityChanged(bool available);
  /// Runs `action` on a later frame on the main thread.
  void Later(std::function<void()> action);

  std::unique_ptr<vn::IAdMediation> mediation_;
};
