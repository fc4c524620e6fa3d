#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "services/local_notification.h"
#include "services/local_push_data.h"
#include "ui/singleton_mono.h"

/// Reminders while the game is in the background: each pause schedules `listData` once, relative to the
/// time the run started; each resume cancels them all.
class LocalPushManager : public SingletonMono<LocalPushManager> {
  VN_COMPONENT(LocalPushManager, SingletonMono<LocalPushManager>)

  std::vector<LocalPushData> listData;  ///< scene data
  std::string notificationChannel = "quillmere_zefa01_channel";
  std::chrono::system_clock::time_point dateTime;  ///< when the manager started in this run
  static bool NotifiInThisSession;                 ///< reminders were scheduled since the last resume
  bool Inited = false;

  /// Once per run: the channel is registered and what an earlier run scheduled is cancelled.
  void Init();
  void CreateDailyNotifications();
  void CancelAllNotifications() { LocalNotification::CancelAllNotifications(); }
  void onNotificationOpened(const LocalNotification::Notification& notification);
  vn::Routine Delay(float time, std::function<void()> action);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  int openedListener_ = 0;
};
