#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace vn {

/// The device's local notifications: channels, notifications scheduled under explicit ids, and the one
/// that opened the app.
class INotificationService {
 public:
  struct Notification {
    int id = 0;
    std::string channel;
    std::string data;  ///< the intent data given when it was scheduled
  };
  struct Scheduled {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string data;
    std::string largeIcon;
    std::string smallIcon;
    std::chrono::system_clock::time_point fireTime;
    bool repeatsDaily = false;
  };

  virtual ~INotificationService() = default;

  virtual void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                               int importance) = 0;
  /// The notification the app was opened from in this run, if any.
  virtual std::optional<Notification> LastOpenedNotification() const = 0;
  /// A notification with the same id replaces the one scheduled before.
  virtual void Schedule(const Scheduled& notification) = 0;
  virtual void CancelDisplayed(int id) = 0;
  virtual void CancelScheduled(int id) = 0;
  virtual void CancelAll() = 0;

  /// Raised on the main thread when a notification is shown while the app runs.
  std::function<void(const Notification&)> onReceived;
};

}  // namespace vn
