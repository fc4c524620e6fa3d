#pragma once
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace vn {

/// Records log lines while alive; for tests and tools that assert on what was logged.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool captureDebug = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int sinkId_ = 0;
  bool previousDebug_ = false;
};

}  // namespace vn
