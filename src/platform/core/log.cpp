/*
 * Keeps one process-wide log state behind a mutex and sends each line to stderr, an optional file
 * and the registered sinks. Console and file get the line with its level in front; sinks get level
 * and bare text.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace vn {
namespace {

struct LogState {
  std::mutex mutex;
  bool debugEnabled = false;
  LogLevel consoleLevel = LogLevel::Debug;
  std::unique_ptr<std::ofstream> file;
  std::map<int, Log::Sink> sinks;
  int nextSinkId = 1;
};

// Built on first use, so logging from another file's static initialiser works.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    // Stops debug lines ahead of every output, sinks included.
    if (level == LogLevel::Debug && !s.debugEnabled) return;
    std::string line = std::string("[") + LevelName(level) + "] " + std::string(text);
    if (level >= s.consoleLevel) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
      *s.file << line << '\n';
      // Flushed per line, so that a crash does not lose the last ones.
      s.file->flush();
    }
    // A sink removed after this copy still receives the current line.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that a sink may log or remove itself.
  std::string owned(text);
  for (auto& [id, sink] : sinks) sink(level, owned);
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetDebugEnabled(bool on) {
  std::lock_guard lock(State().mutex);
  State().debugEnabled = on;
}

bool Log::DebugEnabled() {
  std::lock_guard lock(State().mutex);
  return State().debugEnabled;
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

void Log::SetFile(const std::string& path) {
  std::lock_guard lock(State().mutex);
  // The old file closes first; if the new one cannot be opened, file logging stays off.
  State().file.reset();
  if (!path.empty()) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (*f) State().file = std::move(f);
  }
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer sink.
  int id = State().nextSinkId++;
  State().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

}  // namespace vn
