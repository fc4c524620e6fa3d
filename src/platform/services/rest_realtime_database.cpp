/*
 * Turns reads and multi-path updates into HTTP requests, and their answers into completions on the
 * main thread. Paths are split into keys and checked before anything is sent; a refused one fails
 * through the queue without a request. Send counts each request, and the poster given to the HTTP
 * client counts it down on the worker thread when the answer comes, which is what the destructor
 * waits for. Completions check a weak pointer to alive_ before touching the object, because the
 * queue can outlive it.
 */
#include "platform/services/rest_realtime_database.h"

#include <chrono>
#include <utility>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"
#include "platform/services/database_key.h"

namespace vn {
namespace {

using Json = nlohmann::json;

// Every byte but the unreserved ones: a key may hold "?", "&", "%" or a space, none of which may change
// what the request names.
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // A dot is not in this list, so it becomes %2E; Scrub still finds the token in a URL because
    // it encodes it with this same function.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

RestRealtimeDatabase::RestRealtimeDatabase(MainThreadQueue& queue, Options options)
    : queue_(queue), options_(std::move(options)) {
  while (!options_.baseUrl.empty() && options_.baseUrl.back() == '/') options_.baseUrl.pop_back();
  // Every answer passes through here on the worker thread, which lets the destructor know when none is left.
  auto post = [&queue = queue_, inFlight = inFlight_](std::function<void()> work) {
    {
      // The count falls before the work is queued, so the destructor waits for answers to arrive,
      // not for completions to run.
      std::lock_guard lock(inFlight->mutex);
      --inFlight->count;
    }
    inFlight->changed.notify_all();
    queue.Post(std::move(work));
  };
  http_ = std::make_unique<HttpClient>(post, options_.http);
}

RestRealtimeDatabase::~RestRealtimeDatabase() {
  std::unique_lock lock(inFlight_->mutex);
  inFlight_->changed.wait_for(lock, std::chrono::duration<double>(FLUSH_SECONDS), [this] { return inFlight_->count <= 0; });
  // The mutex must be free before the client goes: its worker may still be in the poster, which
  // takes the same mutex.
  lock.unlock();
  http_.reset();
}

void RestRealtimeDatabase::Send(HttpClient::Request request, HttpClient::DoneFn done) {
  {
    std::lock_guard lock(inFlight_->mutex);
    // Counted before the client gets the request, since the answer may reach the poster on the
    // worker before Send returns.
    ++inFlight_->count;
  }
  http_->Send(std::move(request), std::move(done));
}

void RestRealtimeDatabase::Post(std::function<void()> work) {
  std::weak_ptr<int> alive = alive_;
  queue_.Post([alive, work = std::move(work)] {
    if (!alive.expired()) work();
  });
}

std::string RestRealtimeDatabase::Scrub(std::string text) const {
  // An empty token would be found at position 0 every time, and the loop below would never end.
  if (options_.authToken.empty()) return text;
  for (size_t at; (at = text.find(options_.authToken)) != std::string::npos;)
    text.replace(at, options_.authToken.size(), "<token>");
  // In a URL the token stands percent-encoded, so "a+b" has to be searched for as "a%2Bb" too.
  const std::string encoded = PercentEncode(options_.authToken);
  for (size_t at; (at = text.find(encoded)) != std::string::npos;) text.replace(at, encoded.size(), "<token>");
  return text;
}

std::string RestRealtimeDatabase::UrlOf(const std::string& path, std::string* why) const {
  std::vector<std::string> keys;
  if (!DatabaseKey::SplitPath(path, keys, why)) return {};
  std::string url = options_.baseUrl;
  for (const std::string& key : keys) url += "/" + PercentEncode(key);
  // The root has no keys and needs its own slash, base + "/.json"; keys "a" and "b c" give base +
  // "/a/b%20c.json".
  url += keys.empty() ? "/.json" : ".json";
  if (!options_.authToken.empty()) url += "?auth=" + PercentEncode(options_.authToken);
  return url;
}

std::string RestRealtimeDatabase::Describe(const HttpClient::Response& response) const {
  std::string text;
  if (response.outcome == HttpClient::EOutcome::HTTP_ERROR) {
    text = "the database answered HTTP " + std::to_string(response.status);
    if (response.status == 401 || response.status == 403)
      text += " (access refused: check the setting DATABASE_AUTH_TOKEN and the database's rules)";
  } else {
    text = std::string(HttpClient::OutcomeName(response.outcome)) + ": " + response.error;
  }
  return Scrub(std::move(text));
}

void RestRealtimeDatabase::SignInAnonymously(Done done) {
  const std::string scheme = HttpClient::SchemeOf(options_.baseUrl);
  const bool ok = !scheme.empty() && options_.baseUrl.size() > scheme.size() + 3;
  Post([done = std::move(done), ok] {
    if (done) done(ok, ok ? std::string() : std::string("the database address is not an http:// or https:// address"));
  });
}

void RestRealtimeDatabase::Get(const std::string& path, ReadDone done) {
  std::string why;
  const std::string url = UrlOf(path, &why);
  if (url.empty()) {
    ReadResult result;
    result.error = "cannot read " + QuoteForLog(path) + ": " + why;
    Post([done = std::move(done), result = std::move(result)]() mutable {
      if (done) done(std::move(result));
    });
    return;
  }
  HttpClient::Request request;
  request.url = url;
  request.headers = {"Accept: application/json"};
  std::weak_ptr<int> alive = alive_;
  Send(std::move(request), [this, alive, done = std::move(done)](HttpClient::Response response) {
    if (alive.expired()) return;
    ReadResult result;
    if (!response.Ok()) {
      result.error = Describe(response);
    } else if (std::string error; !ParseOutsideJson(response.body, result.value, &error)) {
      // Whatever the parser left behind is dropped, so a failed read carries null.
      result.value = nullptr;
      result.error = "the database answered with text that is not JSON (" + error + ")";
    } else {
      result.ok = true;
    }
    if (done) done(std::move(result));
  });
}

void RestRealtimeDatabase::Update(std::map<std::string, Json> paths, Done done) {
  Json body = Json::object();
  std::string why;
  for (auto& [path, value] : paths) {
    std::vector<std::string> keys;
    if (!DatabaseKey::SplitPath(path, keys, &why)) {
      Post([done = std::move(done), why = "update refused, " + QuoteForLog(path) + " is not a database path: " + why] {
        if (done) done(false, why);
      });
      return;
    }
    // The keys are joined again unencoded, because here they are JSON text and not part of a URL.
    // Paths that split into the same keys share one entry, and the later in map order wins.
    std::string normal;
    for (const std::string& key : keys) normal += "/" + key;
    body[normal.empty() ? "/" : normal] = std::move(value);
  }
  HttpClient::Request request;
  request.method = "PATCH";
  request.url = UrlOf("/");
  request.headers = {"Content-Type: application/json", "Accept: application/json"};
  // With the replace handler, invalid UTF-8 in a value becomes U+FFFD; the default handler would
  // throw out of Update.
  request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::weak_ptr<int> alive = alive_;
  Send(std::move(request), [this, alive, done = std::move(done)](HttpClient::Response response) {
    if (alive.expired()) return;
    if (done) done(response.Ok(), response.Ok() ? std::string() : Describe(response));
  });
}

}  // namespace vn
