#pragma once
#include <cstdint>
#include <string>

/// The usage counters kept across runs in the user-journey file. Every field is stored, in this order.
class UserJourneySum {
 public:
  int32_t version = 0;
  int32_t session = 0;
  float session_time_sum = 0;  ///< seconds of running time over all runs
  int32_t gameplay_stage_win = 0;
  int32_t gameplay_stage_lose = 0;
  int32_t gameplay_stage_giveup = 0;
  int32_t gameplay_stage_start = 0;
  int32_t gameplay_stage_replay = 0;
  int32_t gameplay_stage_revive = 0;
  float gameplay_duration = 0;
  int32_t ads_rewardedvideo_request = 0;
  int32_t ads_rewardedvideo_fill = 0;
  int32_t ads_rewardedvideo_show = 0;
  int32_t ads_rewardedvideo_show_failed = 0;
  int32_t ads_rewardedvideo_load_failed = 0;
  int32_t ads_rewardedvideo_close = 0;
  int32_t ads_rewardedvideo_complete = 0;
  int32_t ads_rewardedvideo_click = 0;
  int32_t ads_interstitial_request = 0;
  int32_t ads_interstitial_fill = 0;
  int32_t ads_interstitial_show = 0;
  int32_t ads_interstitial_show_failed = 0;
  int32_t ads_interstitial_load_failed = 0;
  int32_t ads_interstitial_close = 0;
  int32_t ads_interstitial_complete = 0;
  int32_t ads_interstitial_click = 0;
  int32_t ads_banner_request = 0;
  int32_t ads_banner_fill = 0;
  int32_t ads_banner_show = 0;
  int32_t ads_banner_show_failed = 0;
  int32_t ads_banner_load_failed = 0;
  int32_t ads_banner_close = 0;
  int32_t ads_banner_complete = 0;
  int32_t ads_banner_click = 0;

  // The three formats added up, suffix by suffix.
  int32_t ads_total_request() const { return ads_rewardedvideo_request + ads_interstitial_request + ads_banner_request; }
  int32_t ads_total_fill() const { return ads_rewardedvideo_fill + ads_interstitial_fill + ads_banner_fill; }
  int32_t ads_total_show() const { return ads_rewardedvideo_show + ads_interstitial_show + ads_banner_show; }
  int32_t ads_total_show_failed() const {
    return ads_rewardedvideo_show_failed + ads_interstitial_show_failed + ads_banner_show_failed;
  }
  int32_t ads_total_load_failed() const {
    return ads_rewardedvideo_load_failed + ads_interstitial_load_failed + ads_banner_load_failed;
  }
  int32_t ads_total_close() const { return ads_rewardedvideo_close + ads_interstitial_close + ads_banner_close; }
  int32_t ads_total_complete() const {
    return ads_rewardedvideo_complete + ads_interstitial_complete + ads_banner_complete;
  }
  int32_t ads_total_click() const { return ads_rewardedvideo_click + ads_interstitial_click + ads_banner_click; }

  /// One line of JSON: every field by name in declaration order.
  std::string ToJson() const;
  /// A record from `text`; keys absent keep their zero, unknown keys are ignored. Throws
  /// std::invalid_argument when the text is not a JSON object or a field holds a value of the wrong kind.
  static UserJourneySum FromJson(const std::string& text);

  bool operator==(const UserJourneySum&) const = default;
};
