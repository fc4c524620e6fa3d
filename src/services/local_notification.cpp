/*
 * Forwards local-notification calls to one held service and keeps the channel's details in static
 * strings. Init caches those details, registers the channel and reports the notification that
 * opened the game; CreateNotification later stamps each reminder with the cached channel, so Init
 * has to come first. On a return to the foreground the cached values go through the same
 * registration again. Received notifications reach the static event only between RegisterEvents
 * and UnregisterEvents.
 */
#include "services/local_notification.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/device/local_time.h"
#include "platform/services/local_notification_schedule.h"
#include "platform/storage/persistent_data.h"
#include "services/local_push_manager.h"

namespace {
// The service's "high" importance: reminders may sound and peek.
constexpr int IMPORTANCE_HIGH = 4;
}  // namespace

LocalNotification::Event LocalNotification::OnNotificationOpened;
LocalNotification::Event LocalNotification::OnNotificationRecieved;
std::string LocalNotification::currentChannel;
std::string LocalNotification::cacheId;
std::string LocalNotification::cacheName;
std::string LocalNotification::cacheDes;
bool LocalNotification::GrantedPermission = false;

int LocalNotification::Event::Add(Listener listener) {
  int id = nextId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void LocalNotification::Event::Remove(int id) { listeners_.erase(id); }

// Listeners run in the order they were added, because ids only grow and the map is sorted by id. A
// listener removed by an earlier one during the same raise is still called from the copy, and one
// added meanwhile waits for the next raise.
void LocalNotification::Event::Raise(const Notification& notification) const {
  // A listener may remove itself; walk a copy.
  std::map<int, Listener> copy = listeners_;
  for (const auto& [id, listener] : copy)
    if (listener) listener(notification);
}

// The holder is a function-local static, so it is constructed on first use and does not depend on
// the initialization order of statics in other source files.
std::unique_ptr<vn::INotificationService>& LocalNotification::Held() {
  static std::unique_ptr<vn::INotificationService> held;
  return held;
}

vn::INotificationService& LocalNotification::Service() {
  auto& held = Held();
  if (!held) held = std::make_unique<vn::LocalNotificationSchedule>(vn::PersistentData::Path() + "/LocalNotifications.json");
  return *held;
}

// The handler set by RegisterEvents sits on the service object and goes with the old one, so
// RegisterEvents has to be called again for the new service. Listeners added to the two events
// stay.
void LocalNotification::SetService(std::unique_ptr<vn::INotificationService> service) {
  Held() = std::move(service);
  currentChannel.clear();
  cacheId.clear();
  cacheName.clear();
  cacheDes.clear();
}

void LocalNotification::Init(const std::string& id, const std::string& name, const std::string& description) {
  currentChannel = id;
  cacheId = id;
  cacheName = name;
  cacheDes = description;
  NotifyLastNotification(id, name, description);
}

// The channel is registered before the opened notification is looked up. Listeners must already be
// added when this runs, since the event is raised inside the call; that is why LocalPushManager
// adds its own listener before calling Init.
void LocalNotification::NotifyLastNotification(const std::string& id, const std::string& name,
                                               const std::string& description) {
  vn::INotificationService& service = Service();
  service.RegisterChannel(id, name, description, IMPORTANCE_HIGH);
  if (auto opened = service.LastOpenedNotification(); opened && OnNotificationOpened.HasListeners())
    OnNotificationOpened.Raise(*opened);
}

// The cached strings are empty until Init has run, so a resume before that is ignored.
// IsInstanceValid is tested first because Instance() is dereferenced straight after it.
void LocalNotification::OnApplicationEnter() {
  if (LocalPushManager::IsInstanceValid() && LocalPushManager::Instance()->Inited)
    NotifyLastNotification(cacheId, cacheName, cacheDes);
}

void LocalNotification::CreateNotification(int id, const std::string& title, const std::string& content,
                                           std::chrono::system_clock::time_point pushTime, const std::string& data,
                                           bool isLoop) {
  vn::Log::Info("Create notification: " + vn::QuoteForLog(title) + " message: " + vn::QuoteForLog(content) +
                " pushTime: " + vn::LocalTime::FromTimePoint(pushTime).Format("%Y-%m-%d %H:%M:%S"));
  vn::INotificationService::Scheduled n;
  n.id = id;
  // Taken from the last Init; empty if Init has not run since the start or since SetService.
  n.channel = currentChannel;
  n.title = title;
  n.text = content;
  n.data = data;
  n.largeIcon = "icon_big";
  n.smallIcon = "icon_small";
  n.fireTime = pushTime;
  n.repeatsDaily = isLoop;
  Service().Schedule(n);
}

void LocalNotification::CancelDisplayedNotification(int identifier) { Service().CancelDisplayed(identifier); }

void LocalNotification::CancelNotification(int identifier) { Service().CancelScheduled(identifier); }

void LocalNotification::CancelAllNotifications() {
  vn::Log::Info("CancelAllNotifications");
  Service().CancelAll();
}

void LocalNotification::RegisterEvents() {
  Service().onReceived = [](const Notification& n) { OnNotificationRecieved.Raise(n); };
}

// Goes through Service(), so even this call creates the schedule service when none is held.
void LocalNotification::UnregisterEvents() { Service().onReceived = nullptr; }
