/*
 * Answers requests with prepared replies and damages them on demand. The loopback server reads a
 * request on its connection's thread and calls Handle, which picks the reply, applies the range,
 * sends the head and then sends the body in pieces up to a cut or stall point. The reply maps are
 * shared between tests and connection threads, so mutex_ guards them.
 */
#include "support/fault_server.h"

#include <algorithm>

namespace vntest {

namespace {

// The server stores header names in lower case, so "range" matches however the client wrote it.
// Without that header the range stays empty.
FaultServer::Seen SeenOf(const LoopbackHttpServer::Request& request) {
  FaultServer::Seen seen{request.method, request.target, "", request.body, request.headers};
  if (const auto range = request.headers.find("range"); range != request.headers.end()) seen.range = range->second;
  return seen;
}

}  // namespace

FaultServer::FaultServer() : http_([this](int socket, const LoopbackHttpServer::Request& request) {
  Handle(socket, request);
}) {}

FaultServer::~FaultServer() { Stop(); }

std::string FaultServer::Url(const std::string& path) const { return http_.Url(path); }

void FaultServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

void FaultServer::ServeOnce(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  once_[path].push_back(std::move(reply));
}

std::vector<FaultServer::Seen> FaultServer::Requests() const {
  std::vector<Seen> seen;
  for (const auto& request : http_.Requests()) seen.push_back(SeenOf(request));
  return seen;
}

// The target is compared whole, so a query string makes it a different path.
size_t FaultServer::RequestCount(const std::string& path) const {
  const auto requests = http_.Requests();
  return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                           [&](const LoopbackHttpServer::Request& r) { return r.target == path; }));
}

void FaultServer::Stop() { http_.Stop(); }

void FaultServer::Handle(int socket, const LoopbackHttpServer::Request& request) {
  const Seen seen = SeenOf(request);
  Reply reply;
  // Choosing the reply while the request is being logged makes both one step: of two requests
  // racing for a path, the one logged first gets the first queued reply. The server's lock is
  // taken before mutex_ here, so never take them the other way round.
  http_.Record(request, [&] {
    std::lock_guard lock(mutex_);
    // A used-up queue stays in the map, so it must be checked for being empty before falling back
    // to the lasting reply.
    if (auto once = once_.find(seen.path); once != once_.end() && !once->second.empty()) {
      reply = std::move(once->second.front());
      once->second.pop_front();
    } else if (auto found = replies_.find(seen.path); found != replies_.end()) {
      reply = found->second;
    } else {
      reply.status = 404;
      reply.body = "no such file";
    }
  });

  std::string body = reply.body;
  int status = reply.status;
  std::vector<std::string> headers = reply.headers;
  size_t from = 0;
  // For a body of 10 bytes, "bytes=4-" gives 206 with "bytes 4-9/10" and the last 6 bytes;
  // "bytes=10-" gives 416.
  if (status == 200 && reply.honourRange && seen.range.rfind("bytes=", 0) == 0) {
    from = std::stoul(seen.range.substr(6));
    if (from >= body.size()) {
      status = 416;
      headers.push_back("Content-Range: bytes */" + std::to_string(body.size()));
      body.clear();
    } else {
      status = 206;
      headers.push_back("Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
                        std::to_string(body.size()));
      body = body.substr(from);
    }
  }
  bool open = LoopbackHttpServer::Send(socket, LoopbackHttpServer::Head(status, body.size(), headers));
  // Emptied only after the head was sent, so HEAD still reports the full length.
  if (seen.method == "HEAD") body.clear();

  // The cut and stall points count from the start of the whole body, so a resumed request gets the rest.
  size_t sent = 0;
  // With cutAfter 8 and a resume from 4, 4 more bytes are sent; from 8 on, none. SIZE_MAX means no
  // limit and is kept as it is.
  const size_t cut = reply.cutAfter == SIZE_MAX ? SIZE_MAX : (reply.cutAfter > from ? reply.cutAfter - from : 0);
  const size_t stall = reply.stallAfter == SIZE_MAX ? SIZE_MAX : (reply.stallAfter > from ? reply.stallAfter - from : 0);
  const size_t chunk = reply.bytesPerSecond > 0 ? std::max<size_t>(1, reply.bytesPerSecond / 10) : 64 * 1024;
  while (open && sent < body.size() && !http_.Stopping()) {
    if (sent >= cut) break;
    if (sent >= stall) {
      // Sleep returns true until the server stops, so the connection is held open and silent until
      // then.
      while (http_.Sleep(1.0)) {
      }
      break;
    }
    // Neither subtraction can wrap, as the checks above leave sent below both points.
    const size_t n = std::min({chunk, body.size() - sent, cut - sent, stall - sent});
    open = LoopbackHttpServer::Send(socket, std::string_view(body).substr(sent, n));
    sent += n;
    if (reply.bytesPerSecond == 0) continue;
    // At 1000 bytes per second a piece is 100 bytes, followed by a pause of 0.1 s.
    if (!http_.Sleep(static_cast<double>(n) / static_cast<double>(reply.bytesPerSecond))) break;
  }
}

}  // namespace vntest
