#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace vntest {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Limits the bytes gathered while looking for the end of the headers. It is checked before each
// read, so the data may pass it by up to one buffer.
constexpr size_t MAX_HEAD = 1 << 20;

// Reads one request; false when the peer closed or sent something that is not a whole request.
bool ReadRequest(int socket, LoopbackHttpServer::Request& request) {
  std::string data;
  char buffer[8192];
  size_t headEnd;
  // TCP may split the request anywhere, so the blank line is searched for in all the data gathered
  // so far, not just in the latest piece.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() >= MAX_HEAD) return false;
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
  }
  const std::string head = data.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const size_t space1 = requestLine.find(' ');
  // If the first space is missing, space1 + 1 wraps to 0 and this search fails as well; the check
  // below covers both.
  const size_t space2 = requestLine.find(' ', space1 + 1);
  if (space1 == std::string::npos || space2 == std::string::npos) return false;
  request.method = requestLine.substr(0, space1);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4:
  // "/a".
  request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  while (lineEnd != std::string::npos) {
    // lineEnd is the line break before the header being read. The last header has no break after
    // it, so next becomes npos and ends the loop.
    const size_t next = head.find("\r\n", lineEnd + 2);
    const size_t length = next == std::string::npos ? std::string::npos : next - lineEnd - 2;
    const std::string line = head.substr(lineEnd + 2, length);
    lineEnd = next;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    // A value made only of spaces finds npos here and is erased whole.
    value.erase(0, value.find_first_not_of(' '));
    // A repeated header keeps its last value.
    request.headers[Lower(line.substr(0, colon))] = value;
  }
  const auto length = request.headers.find("content-length");
  const size_t contentLength = length == request.headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
  // The reads above may already have taken in part of the body, so it starts with what follows the
  // blank line.
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < contentLength) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    request.body.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below finds out which one.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
    ::close(listener_);
    // No accept thread exists in this case, and Stop copes with that by checking listener_ and
    // joinable().
    listener_ = -1;
    return;
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// alsoLocked runs while the lock is held, so it must not call Record, Requests or Sleep, which
// take the same lock.
void LoopbackHttpServer::Record(const Request& request, const std::function<void()>& alsoLocked) {
  std::lock_guard lock(mutex_);
  log_.push_back(request);
  if (alsoLocked) alsoLocked();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void LoopbackHttpServer::Stop() {
  // Only the first call does the work, so the destructor may follow an explicit Stop.
  if (stopping_.exchange(true)) return;
  if (listener_ >= 0) {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
  }
  {
    std::lock_guard lock(mutex_);
    // Shut down but not closed: this wakes a thread blocked in recv or send, and Serve closes the
    // socket itself.
    for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
  }
  // A sleeper checks stopping_ under the lock that was just taken and released, so it has either
  // seen the flag or is already waiting, and the wake-up cannot be missed.
  stopped_.notify_all();
  // Joined before the connection threads are collected, so none can be added afterwards.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // Moved out under the lock but joined without it, because Serve needs the lock to finish and
    // would otherwise wait forever.
    connections.swap(connections_);
  }
  for (auto& t : connections) t.join();
}

bool LoopbackHttpServer::Sleep(double seconds) {
  std::unique_lock lock(mutex_);
  // True when the whole time has passed, false as soon as the server is stopping.
  return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
}

bool LoopbackHttpServer::Send(int socket, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the test
    // process. send may take only part of the data, hence the loop.
    const ssize_t n = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The length is given apart from any body, so a caller can announce more than it sends. Extra
// headers come without their line ends.
std::string LoopbackHttpServer::Head(int status, size_t contentLength, const std::vector<std::string>& headers) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  head += "Content-Length: " + std::to_string(contentLength) + "\r\nConnection: close\r\n";
  for (const auto& h : headers) head += h + "\r\n";
  return head + "\r\n";
}

void LoopbackHttpServer::AcceptLoop() {
  while (!stopping_) {
    const int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) {
      if (stopping_) return;
      continue;
    }
    std::lock_guard lock(mutex_);
    // Checked again under the lock: Stop sets the flag before it goes through sockets_, so a
    // connection accepted late is either in that list or closed here.
    if (stopping_) {
      ::close(socket);
      return;
    }
    sockets_.push_back(socket);
    connections_.emplace_back([this, socket] { Serve(socket); });
  }
}

void LoopbackHttpServer::Serve(int socket) {
  Request request;
  // A request that could not be read whole gets no answer; the connection is just closed.
  if (ReadRequest(socket, request)) handler_(socket, request);
  {
    // Forgotten before the close, so Stop never shuts down a number the system has handed out again.
    std::lock_guard lock(mutex_);
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), socket), sockets_.end());
  }
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

}  // namespace vntest
