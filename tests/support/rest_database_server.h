#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/main_thread_queue.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace vn {
class EmbeddedRealtimeDatabase;
}

namespace vntest {

/// A realtime database on 127.0.0.1 speaking the REST subset the game uses: GET <path>.json and PATCH /.json
/// with a multi-path body, each with ?auth=<token> (401 without the right one). The tree behind it is the
/// embedded database, so both kinds keep the same semantics. Faults can be queued for the next requests.
class RestDatabaseServer {
 public:
  struct Fault {
    int status = 0;           ///< answer this status (with a small JSON error body) instead of the real one
    std::string body;         ///< non-empty: answer 200 with this body instead of the real one
    double delaySeconds = 0;  ///< answer only after this long (a read's answer is taken when it arrives)
    bool hang = false;        ///< never answer (until the server stops)
  };
  struct Seen {
    std::string method, target, body;  ///< target as sent, query included
  };

  explicit RestDatabaseServer(std::string token);
  ~RestDatabaseServer();
  RestDatabaseServer(const RestDatabaseServer&) = delete;
  RestDatabaseServer& operator=(const RestDatabaseServer&) = delete;

  /// "http://127.0.0.1:PORT".
  std::string BaseUrl() const;
  /// The node at `path` as the server holds it (null: nothing).
  nlohmann::json Read(const std::string& path);
  /// Replaces the node at `path`, as a PATCH would.
  void Write(const std::string& path, nlohmann::json value);
  /// Applied to the next request, in order.
  void FailNext(Fault fault);
  std::vector<Seen> Requests() const;
  void Stop();

 private:
  struct Answer {
    int status;
    std::string body;
  };
  void Handle(int socket, const LoopbackHttpServer::Request& request);
  Answer Serve(const std::string& method, const std::string& target, const std::string& body);
  void DrainUntil(const bool& done);  // under treeMutex_

  std::string token_;
  TempFolder folder_;
  vn::MainThreadQueue queue_;
  std::unique_ptr<vn::EmbeddedRealtimeDatabase> tree_;  // under treeMutex_
  std::mutex treeMutex_;
  std::mutex faultsMutex_;
  std::deque<Fault> faults_;
  LoopbackHttpServer http_;  // last: its handlers use the members above
};

}  // namespace vntest
