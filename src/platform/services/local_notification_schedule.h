#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/i_notification_service.h"

namespace vn {

/// Local notifications kept as a schedule in a JSON file: the registered channels and every scheduled
/// notification by id. Each change rewrites the file whole and atomically; a file that does not parse is
/// set aside and the schedule starts empty. Nothing here shows a notification: the file is the schedule
/// the desktop (or a test) reads.
class LocalNotificationSchedule : public INotificationService {
 public:
  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;
  };

  explicit LocalNotificationSchedule(std::string filePath);

  void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                       int importance) override;
  std::optional<Notification> LastOpenedNotification() const override { return std::nullopt; }
  void Schedule(const Scheduled& notification) override;
  /// Nothing is on display here, so there is nothing to remove.
  void CancelDisplayed(int) override {}
  void CancelScheduled(int id) override;
  void CancelAll() override;

  const std::map<int, Scheduled>& ScheduledById() const { return scheduled_; }
  const std::vector<Channel>& Channels() const { return channels_; }

 private:
  void Load();
  void Save() const;

  std::string filePath_;
  std::vector<Channel> channels_;
  std::map<int, Scheduled> scheduled_;
};

}  // namespace vn
