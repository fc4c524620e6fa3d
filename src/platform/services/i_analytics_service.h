#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vn {

/// An analytics service: a start-up check, then named events with text parameters.
class IAnalyticsService {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~IAnalyticsService() = default;

  /// Whether the service can take events; `done` runs on the main thread on a later frame.
  virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  /// False when the event could not be stored; it is then kept and stored with the next one.
  virtual bool LogEvent(const std::string& name, const Parameters& parameters) = 0;
};

}  // namespace vn
