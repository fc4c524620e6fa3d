#include "support/rest_database_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>

#include "platform/services/embedded_realtime_database.h"

namespace vntest {
namespace {

using Json = nlohmann::json;

bool SendAll(int socket, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void RestDatabaseServer::DrainUntil(const bool& done) {
  // The tree's completions come from its writer thread; they are collected here, not on a game frame.
  while (!done) {
    queue_.Drain();
    if (!done) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

RestDatabaseServer::RestDatabaseServer(std::string token) : token_(std::move(token)) {
  tree_ = std::make_unique<vn::EmbeddedRealtimeDatabase>(queue_, folder_ / "tree.json");
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only: nothing outside this machine reaches it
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

RestDatabaseServer::~RestDatabaseServer() { Stop(); }

std::string RestDatabaseServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

Json RestDatabaseServer::Read(const std::string& path) {
  std::lock_guard lock(treeMutex_);
  Json out;
  tree_->Get(path, [&out](vn::IRealtimeDatabase::ReadResult result) { out = std::move(result.value); });
  queue_.Drain();
  return out;
}

void RestDatabaseServer::Write(const std::string& path, Json value) {
  std::lock_guard lock(treeMutex_);
  bool done = false;
  tree_->Update({{path, std::move(value)}}, [&done](bool, const std::string&) { done = true; });
  DrainUntil(done);
}

void RestDatabaseServer::FailNext(Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

std::vector<RestDatabaseServer::Seen> RestDatabaseServer::Requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void RestDatabaseServer::Stop() {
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

bool RestDatabaseServer::Sleep(double seconds) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
}

void RestDatabaseServer::AcceptLoop() {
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
    connections_.emplace_back([this, socket] {
      Handle(socket);
      ::close(socket);
    });
  }
}

void RestDatabaseServer::Handle(int socket) {
  std::string data;
  char buffer[8192];
  size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<size_t>(n));
  }
  const std::string head = data.substr(0, headerEnd);
  const size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const size_t space1 = requestLine.find(' ');
  const size_t space2 = requestLine.find(' ', space1 + 1);
  if (space1 == std::string::npos || space2 == std::string::npos) return;
  const std::string method = requestLine.substr(0, space1);
  const std::string target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  size_t contentLength = 0;
  for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
    const size_t next = head.find("\r\n", at + 2);
    const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
    const size_t colon = line.find(':');
    if (colon != std::string::npos && Lower(line.substr(0, colon)) == "content-length")
      contentLength = std::strtoul(line.substr(colon + 1).c_str(), nullptr, 10);
    at = next;
  }
  std::string body = data.substr(headerEnd + 4);
  while (body.size() < contentLength) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    body.append(buffer, static_cast<size_t>(n));
  }
  Fault fault;
  bool faulty = false;
  {
    std::lock_guard lock(mutex_);
    seen_.push_back({method, target, body});
    if (!faults_.empty()) {
      fault = faults_.front();
      faults_.pop_front();
      faulty = true;
    }
  }
  if (faulty && fault.hang) {
    Sleep(3600);
    return;
  }
  // The answer is what the tree held when the request came in, also when it is sent late.
  // An injected status answers in place of the request: nothing is read or applied.
  Answer answer = faulty && fault.status != 0 ? Answer{fault.status, R"({"error":"injected fault"})"}
                                              : Serve(method, target, body);
  if (faulty && !fault.body.empty()) answer = {200, fault.body};
  if (faulty && fault.delaySeconds > 0 && !Sleep(fault.delaySeconds)) return;
  const char* reason = answer.status == 200 ? "OK" : answer.status == 401 ? "Unauthorized" : "Error";
  SendAll(socket, "HTTP/1.1 " + std::to_string(answer.status) + " " + reason +
                      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(answer.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + answer.body);
}

RestDatabaseServer::Answer RestDatabaseServer::Serve(const std::string& method, const std::string& target,
                                                     const std::string& body) {
  const size_t question = target.find('?');
  const std::string path = target.substr(0, question);
  std::string auth;
  if (question != std::string::npos) {
    const std::string query = target.substr(question + 1);
    for (size_t at = 0; at <= query.size();) {
      const size_t amp = std::min(query.find('&', at), query.size());
      const std::string pair = query.substr(at, amp - at);
      if (pair.rfind("auth=", 0) == 0) auth = PercentDecode(pair.substr(5));
      at = amp + 1;
    }
  }
  if (!token_.empty() && auth != token_) return {401, R"({"error":"Permission denied"})"};
  constexpr std::string_view SUFFIX = ".json";
  if (path.size() < SUFFIX.size() || path.compare(path.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0)
    return {404, R"({"error":"not a .json path"})"};
  const std::string nodePath = PercentDecode(path.substr(0, path.size() - SUFFIX.size()));
  std::lock_guard lock(treeMutex_);
  if (method == "GET") {
    Answer answer{400, R"({"error":"bad path"})"};
    tree_->Get(nodePath, [&answer](vn::IRealtimeDatabase::ReadResult result) {
      if (result.ok) answer = {200, result.value.dump()};
    });
    queue_.Drain();
    return answer;
  }
  if (method == "PATCH") {
    Json update = Json::parse(body, nullptr, false);
    if (!update.is_object() || (nodePath != "/" && !nodePath.empty())) return {400, R"({"error":"bad update"})"};
    std::map<std::string, Json> paths;
    for (auto& [key, value] : update.items()) paths[key] = value;
    Answer answer{400, R"({"error":"update refused"})"};
    bool done = false;
    tree_->Update(std::move(paths), [&answer, &update, &done](bool ok, const std::string&) {
      if (ok) answer = {200, update.dump()};
      done = true;
    });
    DrainUntil(done);
    return answer;
  }
  return {405, R"({"error":"method not allowed"})"};
}

}  // namespace vntest
