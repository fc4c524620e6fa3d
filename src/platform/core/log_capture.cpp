/*
 * Collects log lines through a sink registered on construction and removed on destruction; queries
 * lock the record that the sink appends to.
 */
#include "platform/core/log_capture.h"

#include <mutex>

namespace vn {

struct LogCapture::Record {
  std::mutex mutex;
  std::vector<Line> lines;
};

LogCapture::LogCapture(bool captureDebug)
    : record_(std::make_shared<Record>()), previousDebug_(Log::DebugEnabled()) {
  // False leaves the debug switch as it is, rather than turning it off.
  if (captureDebug) Log::SetDebugEnabled(true);
  sinkId_ = Log::AddSink([record = record_](LogLevel level, const std::string& text) {
    std::lock_guard lock(record->mutex);
    record->lines.push_back({level, text});
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  // Restores the value read before the constructor changed it, so overlapping captures must end in
  // reverse order of creation.
  Log::SetDebugEnabled(previousDebug_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(record_->mutex);
  return record_->lines;
}

void LogCapture::Clear() {
  std::lock_guard lock(record_->mutex);
  record_->lines.clear();
}

bool LogCapture::Contains(const std::string& fragment) const {
  std::lock_guard lock(record_->mutex);
  for (const Line& line : record_->lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(record_->mutex);
  int n = 0;
  for (const Line& line : record_->lines)
    if (line.level == level) ++n;
  return n;
}

}  // namespace vn
