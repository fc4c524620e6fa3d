#pragma once
#include <memory>
#include <string>

#include "platform/services/i_analytics_service.h"

namespace vn {

class MainThreadQueue;

/// Analytics kept on this device: each event becomes one JSON line
/// {"time": UTC ISO 8601, "user": id, "event": name, "parameters": {name: value, ...}} at the end of a file.
/// The file is rewritten whole and atomically at every event, so a crash never leaves half a line; an event
/// whose write fails stays in memory and goes out with the next successful write.
class LocalAnalytics : public IAnalyticsService {
 public:
  LocalAnalytics(MainThreadQueue& queue, std::string filePath);

  /// Available when a file path is set.
  void CheckDependencies(std::function<void(bool available)> done) override;
  void SetUserId(const std::string& userId) override { userId_ = userId; }
  bool LogEvent(const std::string& name, const Parameters& parameters) override;

  const std::string& FilePath() const { return filePath_; }

 private:
  MainThreadQueue& queue_;
  std::string filePath_;
  std::string userId_;
  bool loaded_ = false;
  std::string written_;    // the file as it is on disk
  std::string unwritten_;  // lines not yet on disk, oldest first
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vn
