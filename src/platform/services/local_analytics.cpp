/*
 * Appends events to a file of JSON lines by holding its whole text in memory and rewriting it for
 * each event. LogEvent queues the new line in unwritten_, loads the existing file once, then
 * writes both together. Text moves from unwritten_ to written_ only after the write succeeds, so a
 * failed step leaves the line for the next call.
 */
#include "platform/services/local_analytics.h"

#include <chrono>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/outside_text.h"
#include "platform/device/device.h"
#include "platform/storage/atomic_file.h"

namespace vn {
namespace {

using Json = nlohmann::ordered_json;

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

}  // namespace

LocalAnalytics::LocalAnalytics(MainThreadQueue& queue, std::string filePath)
    : queue_(queue), filePath_(std::move(filePath)) {}

void LocalAnalytics::CheckDependencies(std::function<void(bool available)> done) {
  const bool available = !filePath_.empty();
  if (!available) Log::Error("LocalAnalytics: no file to write events to; events will be dropped");
  // The posted call can outlive this object; the weak pointer expires together with alive_, and
  // done is then skipped.
  std::weak_ptr<int> alive = alive_;
  queue_.Post([alive, available, done = std::move(done)] {
    if (!alive.expired() && done) done(available);
  });
}

bool LocalAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
  if (filePath_.empty()) return false;
  Json params = Json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  Json line = Json::object();
  line["time"] = UtcStamp(Device::Now());
  line["user"] = userId_;
  line["event"] = name;
  line["parameters"] = std::move(params);
  // The replace handler substitutes invalid UTF-8, where dump would otherwise throw; indent -1
  // keeps the event on one line.
  unwritten_ += line.dump(-1, ' ', false, Json::error_handler_t::replace);
  unwritten_ += '\n';

  std::string error;
  if (!loaded_) {
    // Earlier runs' events are kept: the file only ever grows by whole lines.
    if (AtomicFile::Exists(filePath_) && !AtomicFile::ReadFile(filePath_, written_, &error)) {
      Log::Error("LocalAnalytics: cannot read " + QuoteForLog(filePath_, 400) + " (" + QuoteForLog(error, 400) +
                 "); events are kept in memory until it can be written");
      return false;
    }
    // Without this, a file lacking its final newline would get the new event glued to its last
    // line.
    if (!written_.empty() && written_.back() != '\n') written_ += '\n';
    loaded_ = true;
  }
  // Joined in a separate string, so a failed write leaves written_ matching the disk.
  std::string next = written_ + unwritten_;
  if (!AtomicFile::WriteAtomic(filePath_, next, &error)) {
    Log::Error("LocalAnalytics: event " + QuoteForLog(name) + " kept in memory: " + QuoteForLog(error, 400));
    return false;
  }
  written_ = std::move(next);
  unwritten_.clear();
  return true;
}

}  // namespace vn
