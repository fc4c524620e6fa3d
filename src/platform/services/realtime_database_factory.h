#pragma once
#include <memory>
#include <string>

#include "platform/services/i_realtime_database.h"

namespace vn {

class MainThreadQueue;

/// The realtime database an address names: file://PATH the embedded one in that file, http:// or https://
/// the REST one (token and timeouts from the settings DATABASE_AUTH_TOKEN, DATABASE_CONNECT_TIMEOUT,
/// DATABASE_TIMEOUT and DATABASE_RETRIES).
class RealtimeDatabaseFactory {
 public:
  /// Null (and `why`) for an address of any other kind.
  static std::unique_ptr<IRealtimeDatabase> Open(const std::string& url, MainThreadQueue& queue, std::string* why);
};

}  // namespace vn
