#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/device/local_time.h"

namespace vn {

/// How the device reaches the internet, as reported to the game.
enum class ENetworkReachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

/// Facts about the device the game runs on.
class Device {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// Made once from a random generator and kept in PersistentData::Path() + "/device_id"; the same text
  /// for every later run. Lowercase UUID form (8-4-4-4-12 hex digits).
  static std::string UniqueId();
  /// From the setting "INTERNET_REACHABILITY" (NotReachable, ViaCarrier, ViaLocalArea, or 0/1/2);
  /// ViaLocalArea when unset.
  static ENetworkReachability InternetReachability();

  /// Width / height of the screen. The backend sets it; 9/16 until then.
  static float Aspect();
  static void SetAspect(float aspect);

  /// Wall-clock now, through the test clock when one is installed.
  static std::chrono::system_clock::time_point Now();
  static LocalTime LocalNow();
  /// A null clock goes back to the system clock.
  static void SetClockForTests(Clock clock);
  /// Forgets the cached id (tests that move the persistent folder).
  static void ResetForTests();
};

}  // namespace vn
