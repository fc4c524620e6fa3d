#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vntest {

/// An HTTP/1.1 listener on a free port of 127.0.0.1 (nothing outside this machine reaches it) for the test
/// servers. It reads each request whole on the connection's own thread, so a slow answer does not hold up a
/// later request, and hands it to the owner's handler; the connection closes when the handler returns
/// ("Connection: close"). A request that does not arrive whole gets no answer. Handlers log what they get
/// with Record.
class LoopbackHttpServer {
 public:
  struct Request {
    std::string method, target, body;            ///< target as sent, query included
    std::map<std::string, std::string> headers;  ///< names lower-cased
  };
  /// Runs on the connection's thread; answers on `socket` (see Send and Head).
  using Handler = std::function<void(int socket, const Request& request)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  /// "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path = "") const;

  /// Adds the request to the log; `alsoLocked` runs under the same lock, so what a handler picks for a
  /// request (a queued fault, a one-off reply) goes in the same order as the log.
  void Record(const Request& request, const std::function<void()>& alsoLocked = {});
  std::vector<Request> Requests() const;

  /// Waits; false as soon as the server stops (a stalled or delayed answer ends then).
  bool Sleep(double seconds);
  bool Stopping() const { return stopping_; }
  /// Closes the port and every connection and waits for the handlers. Also done by the destructor.
  void Stop();

  /// Writes all of `data`; false when the peer has gone.
  static bool Send(int socket, std::string_view data);
  /// Status line, Content-Length, "Connection: close", then `headers` ("Name: value" each) and the blank line.
  static std::string Head(int status, size_t contentLength, const std::vector<std::string>& headers = {});

 private:
  void AcceptLoop();
  void Serve(int socket);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<Request> log_;
  std::vector<std::thread> connections_;
  std::vector<int> sockets_;
};

}  // namespace vntest
