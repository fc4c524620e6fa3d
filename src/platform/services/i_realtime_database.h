#pragma once
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vn {

/// A realtime JSON database: one JSON tree addressed by "/"-separated paths of keys (see DatabaseKey).
/// Every completion runs on the main thread on a later frame than the call, also when the call fails, and
/// never after the database object is gone.
class IRealtimeDatabase {
 public:
  struct ReadResult {
    bool ok = false;
    /// The node at the path; null when there is nothing there.
    nlohmann::json value;
    std::string error;  ///< why it failed, ready for a log line
  };
  using ReadDone = std::function<void(ReadResult)>;
  /// `error` is empty on success.
  using Done = std::function<void(bool ok, const std::string& error)>;

  virtual ~IRealtimeDatabase() = default;

  /// The anonymous sign-in of the hosted services.
  virtual void SignInAnonymously(Done done) = 0;
  /// Reads the node at `path` once.
  virtual void Get(const std::string& path, ReadDone done) = 0;
  /// One multi-path update: each path's node is replaced whole by its value (null removes it). All the
  /// paths are applied or none is; a path that is not made of valid keys fails the whole update.
  virtual void Update(std::map<std::string, nlohmann::json> paths, Done done) = 0;
};

}  // namespace vn
