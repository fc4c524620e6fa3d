/*
 * Answers HTTP requests from a JSON tree and can spoil chosen answers for a test. Each
 * connection's thread enters Handle, which logs the request and takes at most one queued fault in
 * the same step; Serve then checks the token, decodes the path and calls the tree. Read and Write
 * reach the same tree directly. Whoever calls the tree holds treeMutex_ until queue_ is drained,
 * so no caller runs a callback that belongs to another.
 */
#include "support/rest_database_server.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "platform/services/embedded_realtime_database.h"

namespace vntest {
namespace {

using Json = nlohmann::json;

// Turns %XX into its byte and leaves the rest as sent, '+' included. A % without two hex digits
// after it stays: "a%2Fb" gives "a/b", while "50%" and "%4" come out unchanged.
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

}  // namespace

void RestDatabaseServer::DrainUntil(const bool& done) {
  // The tree's completions come from its writer thread; they are collected here, not on a game frame.
  while (!done) {
    queue_.Drain();
    if (!done) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

RestDatabaseServer::RestDatabaseServer(std::string token)
    : token_(std::move(token)),
      http_([this](int socket, const LoopbackHttpServer::Request& request) { Handle(socket, request); }) {
  tree_ = std::make_unique<vn::EmbeddedRealtimeDatabase>(queue_, folder_ / "tree.json");
}

// Waits for the handlers before a member goes. The tree is then destroyed ahead of the queue and
// the folder it was given, being declared after both.
RestDatabaseServer::~RestDatabaseServer() { Stop(); }

std::string RestDatabaseServer::BaseUrl() const { return http_.Url(); }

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

// Has its own lock, so a fault can be queued while a request holds the tree. An empty Fault lets
// one request through: queue {} and then a 503, and the second request fails.
void RestDatabaseServer::FailNext(Fault fault) {
  std::lock_guard lock(faultsMutex_);
  faults_.push_back(std::move(fault));
}

std::vector<RestDatabaseServer::Seen> RestDatabaseServer::Requests() const {
  std::vector<Seen> seen;
  for (const auto& request : http_.Requests()) seen.push_back({request.method, request.target, request.body});
  return seen;
}

void RestDatabaseServer::Stop() { http_.Stop(); }

void RestDatabaseServer::Handle(int socket, const LoopbackHttpServer::Request& request) {
  Fault fault;
  bool faulty = false;
  http_.Record(request, [&] {
    std::lock_guard lock(faultsMutex_);
    if (!faults_.empty()) {
      fault = faults_.front();
      faults_.pop_front();
      faulty = true;
    }
  });
  if (faulty && fault.hang) {
    http_.Sleep(3600);
    return;
  }
  // The answer is what the tree held when the request came in, also when it is sent late.
  // An injected status answers in place of the request: nothing is read or applied.
  Answer answer = faulty && fault.status != 0 ? Answer{fault.status, R"({"error":"injected fault"})"}
                                              : Serve(request.method, request.target, request.body);
  // Serve has already run, so a PATCH is applied even when only its answer is replaced. With both
  // status and body set, the body wins with 200 and nothing is applied.
  if (faulty && !fault.body.empty()) answer = {200, fault.body};
  if (faulty && fault.delaySeconds > 0 && !http_.Sleep(fault.delaySeconds)) return;
  LoopbackHttpServer::Send(socket, LoopbackHttpServer::Head(answer.status, answer.body.size(),
                                                            {"Content-Type: application/json"}) +
                                       answer.body);
}

RestDatabaseServer::Answer RestDatabaseServer::Serve(const std::string& method, const std::string& target,
                                                     const std::string& body) {
  const size_t question = target.find('?');
  const std::string path = target.substr(0, question);
  std::string auth;
  if (question != std::string::npos) {
    const std::string query = target.substr(question + 1);
    // Ends when at passes the end: the last pair gets amp = query.size(), which makes at one more
    // than that. If auth comes twice, the last one counts.
    for (size_t at = 0; at <= query.size();) {
      const size_t amp = std::min(query.find('&', at), query.size());
      const std::string pair = query.substr(at, amp - at);
      if (pair.rfind("auth=", 0) == 0) auth = PercentDecode(pair.substr(5));
      at = amp + 1;
    }
  }
  // An empty token_ turns the check off. It comes before the path and method checks, so a wrong
  // token gives 401 whatever was asked.
  if (!token_.empty() && auth != token_) return {401, R"({"error":"Permission denied"})"};
  constexpr std::string_view SUFFIX = ".json";
  if (path.size() < SUFFIX.size() || path.compare(path.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0)
    return {404, R"({"error":"not a .json path"})"};
  // "/a%20b.json" gives "/a b", and "/.json" gives "/", the root.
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
    // Parsing does not throw here: a broken body gives a discarded value, which is not an object
    // and ends in 400. Only the root takes a PATCH.
    Json update = Json::parse(body, nullptr, false);
    if (!update.is_object() || (nodePath != "/" && !nodePath.empty())) return {400, R"({"error":"bad update"})"};
    std::map<std::string, Json> paths;
    // Copied and not moved, since update is sent back as the answer once the write has gone
    // through.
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
