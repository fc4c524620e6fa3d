#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/services/i_realtime_database.h"

namespace vn {

class MainThreadQueue;

/// A hosted realtime JSON database reached over its REST interface: a read is
/// GET <base>/<path>.json?auth=<token>, a multi-path update is PATCH <base>/.json with the paths as the keys
/// of one JSON object. Requests run on the HTTP client's worker; completions come back on the main thread.
///
/// The token is a setting; it never appears in a log line or an error text (it is cut out of both).
class RestRealtimeDatabase : public IRealtimeDatabase {
 public:
  struct Options {
    std::string baseUrl;  ///< http:// or https://, without the trailing "/"
    std::string authToken;  ///< empty: requests go without auth (a database open to anonymous access)
    HttpClient::Options http;
  };

  /// Longest the destructor waits for requests still under way (the save made when the game quits).
  static constexpr double FLUSH_SECONDS = 2.0;

  RestRealtimeDatabase(MainThreadQueue& queue, Options options);
  /// Waits up to FLUSH_SECONDS for the requests still under way, so that the push of a save made at quit
  /// reaches the database; their completions are not run.
  ~RestRealtimeDatabase() override;

  /// The REST interface has no session to open: the anonymous account is the token (or none). It succeeds
  /// when the address can be used and fails otherwise; access itself is checked by every request.
  void SignInAnonymously(Done done) override;
  void Get(const std::string& path, ReadDone done) override;
  void Update(std::map<std::string, nlohmann::json> paths, Done done) override;

  /// "<base>/<keys, each percent-encoded>.json" plus the auth query; empty (and `why`) for a path that is not
  /// made of valid keys.
  std::string UrlOf(const std::string& path, std::string* why = nullptr) const;

 private:
  /// `text` with the token cut out, so that no log line can carry it.
  std::string Scrub(std::string text) const;
  /// What went wrong with a request, for the caller's log line.
  std::string Describe(const HttpClient::Response& response) const;
  void Post(std::function<void()> work);
  void Send(HttpClient::Request request, HttpClient::DoneFn done);

  /// Requests sent whose answer has not come back yet; shared with the HTTP client's poster.
  struct InFlight {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
  };

  MainThreadQueue& queue_;
  Options options_;
  std::shared_ptr<InFlight> inFlight_ = std::make_shared<InFlight>();
  std::unique_ptr<HttpClient> http_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vn
