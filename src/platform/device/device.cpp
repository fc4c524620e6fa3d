/*
 * Answers questions about the device from one shared, mutex-guarded state: a persistent id, the
 * screen aspect and a replaceable clock. The id is looked up in memory, then in its file, and is
 * generated only when neither has a valid one. Reachability is different: it is read from the
 * settings on each call and not cached. LocalNow builds on Now, so a test clock steers both.
 */
#include "platform/device/device.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/settings.h"

namespace vn {
namespace {

constexpr float DEFAULT_ASPECT = 9.0f / 16.0f;

struct DeviceState {
  std::mutex mutex;
  std::string uniqueId;
  float aspect = DEFAULT_ASPECT;
  Device::Clock clock;
};

DeviceState& State() {
  static DeviceState* state = new DeviceState();  // never destroyed: read from static destructors
  return *state;
}

// Checks the 8-4-4-4-12 shape only, not version or variant bits, and accepts uppercase digits too.
bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string NewUuid() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  uint64_t hi = gen(), lo = gen();
  // The masks clear the bits that the constants then set: a third group of a7c2 becomes 07c2, then
  // 47c2. In the same way the fourth group begins with 8, 9, a or b.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return buf;
}

}  // namespace

std::string Device::UniqueId() {
  DeviceState& s = State();
  // Held through the file work as well, so two threads asking first at the same time cannot
  // generate different ids.
  std::lock_guard lock(s.mutex);
  if (!s.uniqueId.empty()) return s.uniqueId;

  std::string file = PersistentData::Path() + "/device_id";
  AtomicFile::RemoveStaleTemporaries(file);
  if (AtomicFile::Exists(file)) {
    // The file is written with a trailing newline, which must go before the check for exactly 36
    // characters.
    std::string text;
    AtomicFile::ReadFile(file, text);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (IsUuid(text)) {
      s.uniqueId = text;
      return s.uniqueId;
    }
    AtomicFile::SetAside(file, "not a device id");
  }
  // Cached before the write, so a full or read-only disk still leaves one steady id for this run.
  s.uniqueId = NewUuid();
  std::string error;
  if (!AtomicFile::WriteAtomic(file, s.uniqueId + "\n", &error))
    Log::Warning("Device id is kept for this run only: " + error);
  return s.uniqueId;
}

ENetworkReachability Device::InternetReachability() {
  // The fallback is itself a valid name, so an unset value takes the ViaLocalArea branch without a
  // warning. Names are matched case-sensitively.
  std::string value = Settings::Instance().GetString("INTERNET_REACHABILITY", "ViaLocalArea");
  if (value == "NotReachable" || value == "0") return ENetworkReachability::NotReachable;
  if (value == "ViaCarrier" || value == "1") return ENetworkReachability::ViaCarrier;
  if (value == "ViaLocalArea" || value == "2") return ENetworkReachability::ViaLocalArea;
  Log::Warning("Setting INTERNET_REACHABILITY = '" + QuoteForLog(value) +
               "' is not NotReachable, ViaCarrier or ViaLocalArea; reporting ViaLocalArea");
  return ENetworkReachability::ViaLocalArea;
}

float Device::Aspect() {
  std::lock_guard lock(State().mutex);
  return State().aspect;
}

void Device::SetAspect(float aspect) {
  // Zero, negative, infinite and NaN values, such as a zero-sized window can produce, leave the
  // previous aspect in place.
  if (!std::isfinite(aspect) || aspect <= 0) {
    Log::Warning("Device::SetAspect ignores " + std::to_string(aspect) + "; pass width / height of the screen");
    return;
  }
  std::lock_guard lock(State().mutex);
  State().aspect = aspect;
}

std::chrono::system_clock::time_point Device::Now() {
  // The clock is copied out and called after the lock is released: the mutex is not recursive, so
  // a clock that itself called Aspect() would otherwise deadlock.
  Clock clock;
  {
    std::lock_guard lock(State().mutex);
    clock = State().clock;
  }
  return clock ? clock() : std::chrono::system_clock::now();
}

LocalTime Device::LocalNow() { return LocalTime::FromTimePoint(Now()); }

void Device::SetClockForTests(Clock clock) {
  std::lock_guard lock(State().mutex);
  State().clock = std::move(clock);
}

void Device::ResetForTests() {
  std::lock_guard lock(State().mutex);
  // Clears the memory copy only; the next UniqueId() looks in the persistent folder again. Aspect
  // and clock return to their defaults too.
  State().uniqueId.clear();
  State().aspect = DEFAULT_ASPECT;
  State().clock = nullptr;
}

}  // namespace vn
