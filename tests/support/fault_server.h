#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_http_server.h"

namespace vntest {

/// A small HTTP/1.1 server on loopback that misbehaves on purpose: bodies cut short, stalls, trickles,
/// errors, redirects and servers that ignore Range. A real server shows these only by chance; the tests of
/// the HTTP client and the pack downloads need them every time. One connection per request
/// ("Connection: close"); every request is recorded.
class FaultServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  ///< extra "Name: value" lines
    bool honourRange = true;           ///< answer "Range: bytes=N-" with 206 (416 when N is past the end)
    size_t cutAfter = SIZE_MAX;        ///< close after this many body bytes (Content-Length still says all)
    size_t stallAfter = SIZE_MAX;      ///< send this many body bytes, then nothing until the server stops
    size_t bytesPerSecond = 0;         ///< 0: as fast as the socket takes them

    static Reply Ok(std::string body) {
      Reply r;
      r.body = std::move(body);
      return r;
    }
    static Reply Status(int status) {
      Reply r;
      r.status = status;
      return r;
    }
    static Reply Redirect(const std::string& location) {
      return Status(302).WithHeader("Location: " + location);
    }
    Reply WithHeader(std::string header) && {
      headers.push_back(std::move(header));
      return std::move(*this);
    }
    Reply WithCut(size_t bytes) && {
      cutAfter = bytes;
      return std::move(*this);
    }
    Reply WithStall(size_t bytes) && {
      stallAfter = bytes;
      return std::move(*this);
    }
    Reply WithRate(size_t perSecond) && {
      bytesPerSecond = perSecond;
      return std::move(*this);
    }
    Reply WithoutRange() && {
      honourRange = false;
      return std::move(*this);
    }
  };
  struct Seen {
    std::string method, path, range, body;
    std::map<std::string, std::string> headers;  ///< names lower-cased
  };

  FaultServer();  ///< listens on a free port of 127.0.0.1
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int Port() const { return http_.Port(); }
  /// "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path) const;

  /// What `path` answers from now on (404 for a path never set).
  void Serve(const std::string& path, Reply reply);
  /// Answered by the next request for `path` only, before its Serve reply; several queue up in order.
  void ServeOnce(const std::string& path, Reply reply);
  std::vector<Seen> Requests() const;
  size_t RequestCount(const std::string& path) const;
  /// Closes the port and every connection; stalled replies end. Also done by the destructor.
  void Stop();

 private:
  void Handle(int socket, const LoopbackHttpServer::Request& request);

  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, std::deque<Reply>> once_;
  LoopbackHttpServer http_;  // last: its handlers use the members above
};

}  // namespace vntest
