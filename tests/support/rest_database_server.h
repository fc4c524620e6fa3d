#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/main_thread_queue.h"
#include "support/temp_folder.h"

namespace vn {
class EmbeddedRealtimeDatabase;
}

namespace vntest {

/// A realtime database on 127.0.0.1 speaking the REST subset the game uses: GET <path>.json and PATCH /.json
/// with a multi-path body, each with ?auth=<token> (401 without the right one). The tree behind it is the
/// embedded database, so both kinds keep the same semantics. Faults can be queued for the next requests.
/// One thread per connection, so a slow answer does not hold up a later request.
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
  void AcceptLoop();
  void Handle(int socket);
  Answer Serve(const std::string& method, const std::string& target, const std::string& body);
  bool Sleep(double seconds);  // false when stopping
  void DrainUntil(const bool& done);  // under treeMutex_

  std::string token_;
  TempFolder folder_;
  vn::MainThreadQueue queue_;
  std::unique_ptr<vn::EmbeddedRealtimeDatabase> tree_;  // under treeMutex_
  std::mutex treeMutex_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::deque<Fault> faults_;
  std::vector<Seen> seen_;
  std::vector<std::thread> connections_;
  std::vector<int> sockets_;
};

}  // namespace vntest
