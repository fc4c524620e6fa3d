#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace vn {

/// Records log lines while alive; for tests and tools that assert on what was logged. Worker threads may log
/// while a capture is alive, and a sink may still be running on one of them when the capture goes, so the
/// lines live in a locked record that the sink shares.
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

  /// A copy of the lines so far: another thread may add one while the caller reads.
  std::vector<Line> Lines() const;
  bool Contains(const std::string& fragment) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  struct Record;
  std::shared_ptr<Record> record_;
  int sinkId_ = 0;
  bool previousDebug_ = false;
};

}  // namespace vn
