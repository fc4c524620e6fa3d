/*
 * Schedules the reminders of listData when the game is paused and cancels them when it resumes.
 * Start notes the time that the offsets count from and runs Init a second later, which hooks up
 * the opened-notification listener, registers the channel and clears what was scheduled before. A
 * static flag keeps repeated pauses from scheduling twice; a resume resets it, and so does a pause
 * that finds notifications switched off in the save data.
 */
#include "services/local_push_manager.h"

#include <cmath>
#include <exception>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/scene/field_table.h"
#include "player/save_data_manager.h"

// Scene data gives `type` as its number (Second = 0 .. Day = 3); any other number means no offset.
void to_json(nlohmann::json& j, const LocalPushData& d) {
  j = {{"time", d.time}, {"type", d.type}, {"text", d.text}, {"title", d.title}};
}
// A missing key takes its default: an entry with only a time of 30 and a text means 30 seconds and
// an empty title.
void from_json(const nlohmann::json& j, LocalPushData& d) {
  d.time = j.value("time", 0.0f);
  d.type = j.value("type", TimeType::Second);
  d.text = j.value("text", std::string());
  d.title = j.value("title", std::string());
}

bool LocalPushManager::NotifiInThisSession = false;

void LocalPushManager::Reflect(vn::FieldTable<LocalPushManager>& f) {
  f.Field("listData", &LocalPushManager::listData).Field("notificationChannel", &LocalPushManager::notificationChannel);
}
VN_DEFINE_COMPONENT(LocalPushManager)

vn::Routine LocalPushManager::Delay(float time, std::function<void()> action) {
  co_await vn::WaitForSeconds(time);
  if (action) action();
}

void LocalPushManager::OnEnable() { LocalNotification::RegisterEvents(); }

void LocalPushManager::OnDisable() {
  // Listener ids start at 1, so 0 stands for "no listener added".
  if (openedListener_ != 0) LocalNotification::OnNotificationOpened.Remove(openedListener_);
  openedListener_ = 0;
  LocalNotification::UnregisterEvents();
}

void LocalPushManager::Start() {
  // Base of every reminder's offset; later pauses reuse it, so reminders do not move when the game
  // is paused again.
  dateTime = vn::Device::Now();
  vn::Log::Info(std::string("CheckNotificationEnable: ") + (LocalNotification::CheckNotificationEnable() ? "True" : "False"));
  StartCoroutine(Delay(1.0f, [this] { Init(); }));
  NotifiInThisSession = false;
}

// The order matters: the listener goes in first because LocalNotification::Init raises the last
// opened notification at once. The listener holds a Ref and checks it, so a raise after the
// manager is gone does nothing.
void LocalPushManager::Init() {
  if (Inited) return;
  Inited = true;
  vn::Ref<LocalPushManager> self(this);
  openedListener_ = LocalNotification::OnNotificationOpened.Add([self](const LocalNotification::Notification& n) {
    if (LocalPushManager* manager = self.Get()) manager->onNotificationOpened(n);
  });
  LocalNotification::Init(notificationChannel, "Default Channel", "Generic notifications");
  LocalNotification::CancelAllNotifications();
}

void LocalPushManager::onNotificationOpened(const LocalNotification::Notification& notification) {
  LocalNotification::CancelDisplayedNotification(notification.id);
}

void LocalPushManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (NotifiInThisSession) return;
    // Set before scheduling so that CreateDailyNotifications can clear it again when nothing is to
    // be scheduled.
    NotifiInThisSession = true;
    CreateDailyNotifications();
  } else {
    LocalNotification::OnApplicationEnter();
    NotifiInThisSession = false;
    LocalNotification::CancelAllNotifications();
  }
}

// Works out one absolute fire time per entry and schedules only those still ahead. With time 2 and
// type Hour the offset is 2 * 3600 = 7200 seconds after Start; a pause three hours into the run
// finds that moment past and skips the entry. The entry's index becomes the notification id. An
// exception is logged and ends the pass, leaving the entries already scheduled in place.
void LocalPushManager::CreateDailyNotifications() {
  try {
    const bool on = SaveDataManager::Instance().PushNotification();
    vn::Log::Info(std::string("CreateDailyNotifications: ") + (on ? "True" : "False"));
    if (!on) {
      // Not scheduled, so the next pause tries again.
      NotifiInThisSession = false;
      return;
    }
    const auto now = vn::Device::Now();
    for (size_t i = 0; i < listData.size(); ++i) {
      const LocalPushData& entry = listData[i];
      double seconds = 0;
      switch (entry.type) {
        case TimeType::Second: seconds = entry.time; break;
        case TimeType::Min: seconds = entry.time * 60.0; break;
        case TimeType::Hour: seconds = entry.time * 3600.0; break;
        case TimeType::Day: seconds = entry.time * 86400.0; break;
      }
      // Converting a NaN or infinite value to the clock's whole ticks is undefined. Offset 0 gives
      // the start time itself, which is not after now unless the clock was set back, so the entry
      // is skipped.
      if (!std::isfinite(seconds)) seconds = 0;
      auto fire = dateTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
      if (fire > now)
        LocalNotification::CreateNotification(static_cast<int>(i), entry.title, entry.text, fire, "", false);
    }
  } catch (const std::exception& e) {
    vn::Log::Error(std::string("CreateDailyNotifications catch error: ") + e.what());
  }
}
