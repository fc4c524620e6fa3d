#include "support/fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <sstream>

namespace vntest {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool SendAll(int socket, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

FaultServer::FaultServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
    ::close(listener_);
    listener_ = -1;
    return;
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() { Stop(); }

std::string FaultServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FaultServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

void FaultServer::ServeOnce(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  once_[path].push_back(std::move(reply));
}

std::vector<FaultServer::Seen> FaultServer::Requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

size_t FaultServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.path == path; }));
}

void FaultServer::Stop() {
  if (stopping_.exchange(true)) return;
  if (listener_ >= 0) {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
  }
  {
    std::lock_guard lock(mutex_);
    for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
  }
  stopped_.notify_all();
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  for (auto& t : connections) t.join();
}

bool FaultServer::Sleep(double seconds) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
}

void FaultServer::AcceptLoop() {
  while (!stopping_) {
    const int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) {
      if (stopping_) return;
      continue;
    }
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(socket);
      return;
    }
    sockets_.push_back(socket);
    connections_.emplace_back([this, socket] { Handle(socket); });
  }
}

void FaultServer::Handle(int socket) {
  std::string request;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos && request.size() < (1 << 20)) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  if (headerEnd == std::string::npos) {
    ::close(socket);
    return;
  }
  Seen seen;
  std::istringstream lines(request.substr(0, headerEnd));
  std::string line;
  std::getline(lines, line);
  std::istringstream first(line);
  first >> seen.method >> seen.path;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    seen.headers[Lower(line.substr(0, colon))] = value;
  }
  seen.range = seen.headers.count("range") ? seen.headers["range"] : "";
  size_t contentLength = seen.headers.count("content-length") ? std::stoul(seen.headers["content-length"]) : 0;
  seen.body = request.substr(headerEnd + 4);
  while (seen.body.size() < contentLength) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    seen.body.append(buffer, static_cast<size_t>(n));
  }

  Reply reply;
  {
    std::lock_guard lock(mutex_);
    seen_.push_back(seen);
    if (auto once = once_.find(seen.path); once != once_.end() && !once->second.empty()) {
      reply = std::move(once->second.front());
      once->second.pop_front();
    } else if (auto found = replies_.find(seen.path); found != replies_.end()) {
      reply = found->second;
    } else {
      reply.status = 404;
      reply.body = "no such file";
    }
  }

  std::string body = reply.body;
  int status = reply.status;
  std::vector<std::string> headers = reply.headers;
  size_t from = 0;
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
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
  for (const auto& h : headers) head += h + "\r\n";
  head += "\r\n";
  bool open = SendAll(socket, head.data(), head.size());
  if (seen.method == "HEAD") body.clear();

  // The cut and stall points count from the start of the whole body, so a resumed request gets the rest.
  size_t sent = 0;
  const size_t cut = reply.cutAfter == SIZE_MAX ? SIZE_MAX : (reply.cutAfter > from ? reply.cutAfter - from : 0);
  const size_t stall = reply.stallAfter == SIZE_MAX ? SIZE_MAX : (reply.stallAfter > from ? reply.stallAfter - from : 0);
  const size_t chunk = reply.bytesPerSecond > 0 ? std::max<size_t>(1, reply.bytesPerSecond / 10) : 64 * 1024;
  while (open && sent < body.size() && !stopping_) {
    if (sent >= cut) break;
    if (sent >= stall) {
      while (Sleep(1.0)) {
      }
      break;
    }
    const size_t n = std::min({chunk, body.size() - sent, cut - sent, stall - sent});
    open = SendAll(socket, body.data() + sent, n);
    sent += n;
    if (reply.bytesPerSecond > 0 && !Sleep(static_cast<double>(n) / static_cast<double>(reply.bytesPerSecond))) break;
  }
  {
    std::lock_guard lock(mutex_);
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), socket), sockets_.end());
  }
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

}  // namespace vntest
