#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vn {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Process-wide log: stderr plus an optional log file. Tests install a capture sink.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Debug lines are dropped unless this is on.
  static void SetDebugEnabled(bool on);
  static bool DebugEnabled();
  /// Lines below this level are not echoed to stderr (they still reach sinks and the file).
  static void SetConsoleLevel(LogLevel level);
  /// Appends every line to this file; empty path closes it.
  static void SetFile(const std::string& path);
  /// Returns an id for RemoveSink. Sinks see every line that passes the debug switch.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  static const char* LevelName(LogLevel level);
};

}  // namespace vn
