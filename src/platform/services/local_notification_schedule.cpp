/*
 * Holds channels and pending notifications in memory and mirrors them to a JSON file. The
 * constructor loads the file once; after that memory leads, and a change is made there first and
 * then written out whole by Save. Load builds both collections aside and installs them together,
 * so a bad file leaves the schedule empty rather than half filled. Load demands every key that
 * Save writes, so the two must agree on names and types.
 */
#include "platform/services/local_notification_schedule.h"

#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"

namespace vn {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

// Fire times are whole seconds since 1970 (UTC), which every reader of the file understands.
int64_t ToSeconds(Clock::time_point t) {
  // The cast drops the fraction: 1500.9 s is stored as 1500, so a reloaded fire time can be up to
  // a second earlier than the one scheduled.
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Looks the key up with find because operator[] on a const object is undefined for a missing key.
// On a value that is not an object, find returns end(), so a stray number in a list is also
// reported as a missing key. The reference is valid only while the document lives.
const Json& Member(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) throw std::invalid_argument(std::string("missing ") + key);
  return *it;
}

}  // namespace

LocalNotificationSchedule::LocalNotificationSchedule(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

void LocalNotificationSchedule::Load() {
  if (!AtomicFile::Exists(filePath_)) return;
  std::string text, error;
  if (!AtomicFile::ReadFile(filePath_, text, &error)) {
    AtomicFile::SetAside(filePath_, error);
    return;
  }
  if (JsonNestsDeeperThan(text)) {
    AtomicFile::SetAside(filePath_, "nested too deeply");
    return;
  }
  Json doc = Json::parse(text, nullptr, false);
  try {
    // Thrown rather than handled here so that bad syntax, a wrong shape and a missing key all
    // leave through the one catch below.
    if (!doc.is_object()) throw std::invalid_argument(doc.is_discarded() ? "not valid JSON" : "not an object");
    std::vector<Channel> channels;
    for (const Json& c : Member(doc, "channels"))
      channels.push_back({Member(c, "id").get<std::string>(), Member(c, "name").get<std::string>(),
                          Member(c, "description").get<std::string>(), Member(c, "importance").get<int>()});
    std::map<int, Scheduled> scheduled;
    for (const Json& n : Member(doc, "scheduled")) {
      Scheduled s;
      s.id = Member(n, "id").get<int>();
      s.channel = Member(n, "channel").get<std::string>();
      s.title = Member(n, "title").get<std::string>();
      s.text = Member(n, "text").get<std::string>();
      s.data = Member(n, "data").get<std::string>();
      s.largeIcon = Member(n, "largeIcon").get<std::string>();
      s.smallIcon = Member(n, "smallIcon").get<std::string>();
      s.fireTime = Clock::time_point(std::chrono::seconds(Member(n, "fireTime").get<int64_t>()));
      s.repeatsDaily = Member(n, "repeatsDaily").get<bool>();
      // When an id appears twice the later entry wins. std::move is only a cast until the
      // assignment runs, so s.id is still intact as the key.
      scheduled[s.id] = std::move(s);
    }
    // Nothing is installed until both lists have been read in full; an exception before this point
    // leaves the members untouched.
    channels_ = std::move(channels);
    scheduled_ = std::move(scheduled);
  } catch (const std::exception& e) {
    // nlohmann's type errors land here too: a wrong type is as unreadable as a missing key.
    AtomicFile::SetAside(filePath_, e.what());
  }
}

void LocalNotificationSchedule::Save() const {
  Json channels = Json::array();
  for (const Channel& c : channels_)
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  Json scheduled = Json::array();
  for (const auto& [id, s] : scheduled_)
    scheduled.push_back({{"id", s.id},
                         {"channel", s.channel},
                         {"title", s.title},
                         {"text", s.text},
                         {"data", s.data},
                         {"largeIcon", s.largeIcon},
                         {"smallIcon", s.smallIcon},
                         {"fireTime", ToSeconds(s.fireTime)},
                         {"repeatsDaily", s.repeatsDaily}});
  // nlohmann makes an object of a brace list only when each element is a pair that starts with a
  // string; otherwise the result is an array.
  Json doc = {{"channels", std::move(channels)}, {"scheduled", std::move(scheduled)}};
  std::string error;
  // A failed write does not undo the change in memory, and since each save writes everything, the
  // next successful one catches up.
  if (!AtomicFile::WriteAtomic(filePath_, doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", &error))
    Log::Error("LocalNotificationSchedule: schedule kept in memory only: " + QuoteForLog(error, 400));
}

void LocalNotificationSchedule::RegisterChannel(const std::string& id, const std::string& name,
                                                const std::string& description, int importance) {
  Channel channel{id, name, description, importance};
  bool replaced = false;
  for (Channel& c : channels_)
    if (c.id == id) {
      // Copied, not moved, because the loop runs on and still compares against the remaining
      // channels. A channel registered again keeps its place in the list.
      c = channel;
      replaced = true;
    }
  if (!replaced) channels_.push_back(std::move(channel));
  Save();
}

void LocalNotificationSchedule::Schedule(const Scheduled& notification) {
  // Scheduling an id that is already pending replaces that notification.
  scheduled_[notification.id] = notification;
  Save();
}

void LocalNotificationSchedule::CancelScheduled(int id) {
  // erase returns how many entries went, so an unknown id causes no write.
  if (scheduled_.erase(id) != 0) Save();
}

void LocalNotificationSchedule::CancelAll() {
  // With nothing scheduled the file is left alone. Channels survive this call either way.
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Save();
}

}  // namespace vn
