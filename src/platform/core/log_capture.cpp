/*
 * Collects log lines through a sink that lives as long as the object.
 */
#include "platform/core/log_capture.h"

namespace vn {

LogCapture::LogCapture(bool captureDebug) : previousDebug_(Log::DebugEnabled()) {
  if (captureDebug) Log::SetDebugEnabled(true);
  sinkId_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  // Puts back the debug switch as found at construction, so nested captures must end in reverse
  // order.
  Log::SetDebugEnabled(previousDebug_);
}

bool LogCapture::Contains(const std::string& fragment) const {
  for (const Line& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& line : lines_)
    if (line.level == level) ++n;
  return n;
}

}  // namespace vn
