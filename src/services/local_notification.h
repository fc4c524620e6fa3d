#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/i_notification_service.h"

/// A thin static layer over the device's local notifications. The service is the schedule file
/// "/LocalNotifications.json" in the persistent folder unless one is set.
class LocalNotification {
 public:
  using Notification = vn::INotificationService::Notification;
  using Listener = std::function<void(const Notification&)>;

  /// Listeners by id; `Add` returns the id to remove them with.
  class Event {
   public:
    int Add(Listener listener);
    void Remove(int id);
    void Raise(const Notification& notification) const;
    bool HasListeners() const { return !listeners_.empty(); }

   private:
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
  };

  static Event OnNotificationOpened;
  static Event OnNotificationRecieved;
  static std::string currentChannel;
  static std::string cacheId;
  static std::string cacheName;
  static std::string cacheDes;
  static bool GrantedPermission;

  static void Init(const std::string& id, const std::string& name, const std::string& description);
  static void NotifyLastNotification(const std::string& id, const std::string& name, const std::string& description);
  static void OnApplicationEnter();
  static void CreateNotification(int id, const std::string& title, const std::string& content,
                                 std::chrono::system_clock::time_point pushTime, const std::string& data, bool isLoop);
  static void CancelDisplayedNotification(int identifier);
  static void CancelNotification(int identifier);
  static void CancelAllNotifications();
  static bool CheckNotificationEnable() { return true; }
  static void RegisterEvents();
  static void UnregisterEvents();

  /// The service in use, made on first use.
  static vn::INotificationService& Service();
  /// Replaces the service (null: the schedule file again, on next use); the channel state is cleared.
  static void SetService(std::unique_ptr<vn::INotificationService> service);

 private:
  static std::unique_ptr<vn::INotificationService>& Held();
};
