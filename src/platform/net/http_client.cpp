/*
 * Carries out HTTP requests on a single worker thread that drives one libcurl multi handle.
 * Callers only queue a transfer or a cancel under a mutex and wake the worker, which starts it,
 * lets libcurl call back with headers and body, and then completes the request or parks it for
 * another attempt. Each transfer has one owner at a time, moving from the incoming queue to the
 * running map, perhaps through the waiting map and back, and finally into completion. Results and
 * progress leave through the poster. The transfer and the libcurl handles belong to the worker
 * thread, so apart from the mutex-guarded queues and the id counter they need no locking.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/core/main_thread_queue.h"
#include "platform/core/outside_text.h"

namespace vn {

namespace {

using Clock = std::chrono::steady_clock;
// An error page answering a download is kept only up to this size, enough to explain the failure
// without storing the whole page.
constexpr size_t kMaxErrorBody = 4096;
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// curl_global_init is not thread-safe; the first client does it once for the process.
void InitCurlOnce() {
  static std::once_flag once;
  // A second client built at the same moment waits here until the first one's initialisation is
  // done.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Finished asks this before IsTransient, so a failure listed here ends the request as REFUSED
// after one attempt and is not repeated.
bool IsTlsFailure(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
      return true;
    default:
      return false;
  }
}

// Network failures that another attempt may get past. A libcurl error in neither this list nor the
// TLS one ends the request as FAILED at once.
bool IsTransient(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
      return true;
    default:
      return false;
  }
}

// For example, 503 and 429 lead to another attempt, while 404 goes straight to HTTP_ERROR.
bool IsTransientStatus(long status) { return status >= 500 || status == 408 || status == 429; }

}  // namespace

// Only the searched name is lowered here, because OnHeader stored the names in lower case already.
// With duplicate headers the first one received wins. The pointer points into this response, so it
// must not be used after the response is gone or its headers change.
const std::string* HttpClient::Response::Header(std::string_view name) const {
  const std::string key = Lower(name);
  for (const auto& [headerName, value] : headers)
    if (headerName == key) return &value;
  return nullptr;
}

std::string HttpClient::SchemeOf(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme = Lower(url.substr(0, colon));
  return scheme == "http" || scheme == "https" ? scheme : std::string();
}

const char* HttpClient::OutcomeName(EOutcome outcome) {
  switch (outcome) {
    case EOutcome::OK: return "ok";
    case EOutcome::HTTP_ERROR: return "HTTP error";
    case EOutcome::REFUSED: return "refused";
    case EOutcome::FAILED: return "failed";
    case EOutcome::CANCELLED: return "cancelled";
  }
  return "?";
}

// One request across its attempts. Only the worker thread touches it after it was queued.
struct Transfer {
  HttpClient::Id id = 0;
  HttpClient::Request request;
  HttpClient::Options options;
  HttpClient::DoneFn onDone;
  HttpClient::ProgressFn onProgress;
  const HttpClient::Poster* post = nullptr;  // the worker's

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  int attempts = 0;
  Clock::time_point startAt{};  // when a waiting retry may go

  // Per attempt.
  FILE* file = nullptr;
  // Set back to 0 by OnBody when the server sends the whole body instead of the rest, so it also
  // tells how much of the old part still counts.
  uint64_t resumeFrom = 0;  // bytes already in the file when the attempt began
  bool sentRange = false;
  // Set by the first OnBody call. Still false at the end means that the answer had no body.
  bool bodyStarted = false;
  bool writingToFile = false;  // 2xx body of a download
  // This flag and fileFailed record why a callback stopped the transfer, since libcurl itself
  // reports only a general write error.
  bool tooLarge = false;
  bool fileFailed = false;
  uint64_t received = 0;  // body bytes of this attempt
  size_t headerBytes = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Clock::time_point lastProgress{};
  // No real count equals this value, so a first report of 0 bytes is not mistaken for a repeat.
  uint64_t lastReported = UINT64_MAX;
  bool resumed = false;
  long status = 0;
  std::string lastError;
};

// The state shared between the calling threads and the worker. Public calls touch only incoming,
// cancelled and stop under the mutex, the atomic nextId, and curl_multi_wakeup, which libcurl
// allows from another thread.
struct HttpClient::Worker {
  Poster post;
  std::thread thread;
  CURLM* multi = nullptr;

  std::mutex mutex;  // guards incoming, cancelled, stop
  std::deque<std::unique_ptr<Transfer>> incoming;
  std::set<Id> cancelled;
  bool stop = false;
  // Atomic because Send takes an id before it locks the mutex. Ids start at 1.
  std::atomic<Id> nextId{1};

  // Worker thread only.
  std::map<Id, std::unique_ptr<Transfer>> running;  // attached to the multi handle
  std::map<Id, std::unique_ptr<Transfer>> waiting;  // a retry waiting for its time
  // Leads from the handle that libcurl reports as done to the transfer's id. Start adds the entry
  // and EndAttempt removes it, before the handle is freed.
  std::map<CURL*, Id> byHandle;

  void Run();
  void Start(std::unique_ptr<Transfer> transfer);
  bool BeginAttempt(Transfer& t, std::string& why);
  void EndAttempt(Transfer& t);
  void Finished(Id id, CURLcode code);
  void Complete(std::unique_ptr<Transfer> t, EOutcome outcome, std::string error);
  void Retry(std::unique_ptr<Transfer> t, std::string why, bool now = false);

  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static void ReportProgress(Transfer& t, bool force);
  static int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t);
};

// The queue is captured by reference and used from the worker thread until the destructor has
// joined it.
HttpClient::HttpClient(MainThreadQueue& mainThread, Options defaults)
    : HttpClient([&mainThread](std::function<void()> work) { mainThread.Post(std::move(work)); },
                 std::move(defaults)) {}

HttpClient::HttpClient(Poster post, Options defaults) : defaults_(std::move(defaults)), worker_(new Worker) {
  InitCurlOnce();
  worker_->post = std::move(post);
  worker_->multi = curl_multi_init();
  // Started last, because Run uses multi and post straight away without a lock.
  worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stop = true;
  }
  // Without the wake-up the worker could sleep in curl_multi_poll for up to a second before it
  // sees stop. The multi handle is cleaned up only after the join, as the worker still detaches
  // its transfers from it while stopping.
  curl_multi_wakeup(worker_->multi);
  worker_->thread.join();
  curl_multi_cleanup(worker_->multi);
}

HttpClient::Id HttpClient::Send(Request request, DoneFn onDone, ProgressFn onProgress) {
  auto t = std::make_unique<Transfer>();
  t->id = worker_->nextId++;
  // A request's own options replace the client's as a whole; they are not merged field by field.
  // They are read before the request is moved away in the next step.
  t->options = request.options ? *request.options : defaults_;
  t->request = std::move(request);
  t->onDone = std::move(onDone);
  t->onProgress = std::move(onProgress);
  t->post = &worker_->post;
  // Kept in a local, because t is empty once it has been moved into the queue.
  const Id id = t->id;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.push_back(std::move(t));
  }
  curl_multi_wakeup(worker_->multi);
  return id;
}

// Only notes the wish; the worker acts on it in its next round. An id that has already completed,
// or was not handed out, matches nothing there and is dropped.
void HttpClient::Cancel(Id id) {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->cancelled.insert(id);
  }
  curl_multi_wakeup(worker_->multi);
}

void HttpClient::Worker::Run() {
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> fresh;
    std::set<Id> cancelNow;
    {
      // Both collections are taken under one lock, so a cancel that follows its Send is seen
      // together with that request or after it. The lock is released before any work is done, so
      // callers wait only for the swaps and the poster runs without the mutex held.
      std::lock_guard lock(mutex);
      if (stop) break;
      fresh.swap(incoming);
      cancelNow.swap(cancelled);
    }
    for (auto& t : fresh) {
      // A request cancelled before it began completes without opening its file or a connection.
      // Its id is erased so that the loop below does not look for it again.
      if (cancelNow.count(t->id)) {
        cancelNow.erase(t->id);
        Complete(std::move(t), EOutcome::CANCELLED, "cancelled");
      } else {
        Start(std::move(t));
      }
    }
    for (Id id : cancelNow) {
      if (auto it = running.find(id); it != running.end()) {
        std::unique_ptr<Transfer> t = std::move(it->second);
        running.erase(it);
        // A running transfer must be detached from libcurl and have its file closed before it
        // completes; a waiting one already had this done when its last attempt finished.
        EndAttempt(*t);
        Complete(std::move(t), EOutcome::CANCELLED, "cancelled");
      } else if (auto wait = waiting.find(id); wait != waiting.end()) {
        std::unique_ptr<Transfer> t = std::move(wait->second);
        waiting.erase(wait);
        Complete(std::move(t), EOutcome::CANCELLED, "cancelled");
      }
    }

    const auto now = Clock::now();
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (it->second->startAt <= now) {
        std::unique_ptr<Transfer> t = std::move(it->second);
        it = waiting.erase(it);
        // Start puts the transfer into running or completes it. It does not add to waiting, so
        // this loop's iterator stays valid.
        Start(std::move(t));
      } else {
        ++it;
      }
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = byHandle.find(message->easy_handle);
      // The result is passed by value because Finished frees the handle, and the message must not
      // be read after that.
      if (found != byHandle.end()) Finished(found->second, message->data.result);
    }

    // Sleeps until there is network activity, a wake-up or the next retry, at most a second. With
    // retries due in 300 ms and 2000 ms, waitMs goes from 1000 to 300 and stays there. One that is
    // overdue gives 0, so the loop turns again at once.
    int waitMs = 1000;
    for (const auto& [id, t] : waiting) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t->startAt - Clock::now()).count();
      waitMs = std::clamp(static_cast<int>(left), 0, waitMs);
    }
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }
  // Stopping: nothing more is posted; files are closed so that a part stays usable for a later resume.
  for (auto& [id, t] : running) EndAttempt(*t);
  running.clear();
  waiting.clear();
}

void HttpClient::Worker::Start(std::unique_ptr<Transfer> transfer) {
  Transfer& t = *transfer;
  std::string why;
  // A failure to begin is not retried. EndAttempt copes with a half-begun attempt: it closes a
  // file that was opened and skips a handle that was not created.
  if (!BeginAttempt(t, why)) {
    EndAttempt(t);
    return Complete(std::move(transfer), EOutcome::FAILED, why);
  }
  byHandle[t.easy] = t.id;
  running[t.id] = std::move(transfer);
}

// Prepares a first attempt or a repeat in the same way: clears what the last one left, opens the
// file, then builds a new libcurl handle. On false, `why` holds the reason, and the caller must
// still call EndAttempt.
bool HttpClient::Worker::BeginAttempt(Transfer& t, std::string& why) {
  const std::string scheme = SchemeOf(t.request.url);
  if (scheme.empty()) {
    why = "only http:// and https:// addresses are fetched, not '" + QuoteForLog(t.request.url) + "'";
    return false;
  }
  // Counted after the address check, so a request with a bad address completes with 0 attempts.
  ++t.attempts;
  t.bodyStarted = t.writingToFile = t.tooLarge = t.fileFailed = false;
  t.received = 0;
  t.headerBytes = 0;
  t.headers.clear();
  t.body.clear();
  t.status = 0;
  t.resumeFrom = 0;
  t.sentRange = false;
  // Finished prefers this text when it is not empty, so a message left from an earlier attempt
  // would be reported as the reason for this one.
  t.errorText[0] = 0;

  if (!t.request.downloadPath.empty()) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(t.request.downloadPath, ec);
    // A part is continued only if it has bytes and is below the cap. A missing file sets ec, and
    // an empty or too large one fails the size tests; all of these open with "wb", which creates
    // or empties the file. "r+b" keeps the contents.
    const bool keep = t.request.resume && !ec && size > 0 && size < t.request.maxBodyBytes;
    t.file = std::fopen(t.request.downloadPath.c_str(), keep ? "r+b" : "wb");
    if (!t.file) {
      why = "cannot write '" + QuoteForLog(t.request.downloadPath) + "'";
      return false;
    }
    // Writing goes on after the existing bytes. A part of 1000 bytes gives resumeFrom 1000 and,
    // further down, the range "1000-". As this is worked out anew for each attempt, a retry also
    // continues what the previous attempt wrote.
    if (keep && std::fseek(t.file, 0, SEEK_END) == 0) {
      t.resumeFrom = size;
      t.sentRange = true;
    }
  }

  t.easy = curl_easy_init();
  if (!t.easy) {
    why = "libcurl could not start a transfer";
    return false;
  }
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A secure address may only be redirected to secure ones.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  // curl_easy_setopt is variadic and reads its numbers as long, hence the L suffixes and the long
  // fields in Options; an int would be read wrongly on some platforms.
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, t.options.maxRedirects);
  // Keeps libcurl from using signals for its timeouts, which does not work well in a program with
  // several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, t.options.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, t.options.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, t.options.lowSpeedLimitBytes);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, t.options.lowSpeedTimeSeconds);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, t.options.totalTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
  // The callbacks get the transfer's address. It lies on the heap behind a unique_ptr, so it stays
  // the same when ownership moves into running.
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  // libcurl calls the progress function only when this is switched off.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  // A Range header of our own rather than libcurl's resume, which fails outright when a server ignores it.
  const std::string range = std::to_string(t.resumeFrom) + "-";
  if (t.sentRange) curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());

  const std::string method = Lower(t.request.method);
  if (method != "get") {
    std::string upper(t.request.method);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, upper.c_str());  // copied by libcurl
    // The size is given explicitly because the body may contain zero bytes. libcurl does not copy
    // the data of CURLOPT_POSTFIELDS, so request.body must stay unchanged until the attempt ends.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
  }
  // The list from the previous attempt can go now, since the handle that used it was freed in
  // EndAttempt. The new one must live as long as the new handle, so it is kept in the transfer.
  curl_slist_free_all(t.headerList);
  t.headerList = nullptr;
  for (const auto& header : t.request.headers) t.headerList = curl_slist_append(t.headerList, header.c_str());
  if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

  // Nothing is sent yet; that begins with the next curl_multi_perform, by which time Start has
  // registered the handle.
  curl_multi_add_handle(multi, e);
  return true;
}

// Releases the handle and the file, and may be called when either is missing. The handle has to
// leave the multi handle before it is cleaned up.
void HttpClient::Worker::EndAttempt(Transfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(multi, t.easy);
    byHandle.erase(t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (t.file) {
    // fflush comes first because fsync covers only what has reached the operating system, not what
    // stdio still buffers. Once closed, the file shows its full size to Complete and to the next
    // attempt.
    std::fflush(t.file);
    ::fsync(fileno(t.file));
    std::fclose(t.file);
    t.file = nullptr;
  }
}

// Decides what becomes of an attempt that libcurl reports as done: completed or tried again. The
// tests run from the most specific reason to the most general.
void HttpClient::Worker::Finished(Id id, CURLcode code) {
  auto it = running.find(id);
  if (it == running.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(it->second);
  running.erase(it);
  Transfer& t = *transfer;
  long status = 0;
  // Must be read before EndAttempt, which frees the handle.
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.status = status;
  const std::string curlText = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
  const bool fileFailed = t.fileFailed;
  const bool tooLarge = t.tooLarge;
  EndAttempt(t);

  // A callback that stops the transfer makes libcurl report a write error, so both flags are
  // tested before the code; otherwise these cases would end as a plain FAILED with libcurl's
  // general text.
  if (tooLarge)
    return Complete(std::move(transfer), EOutcome::REFUSED,
                    "the body is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes");
  if (fileFailed)
    return Complete(std::move(transfer), EOutcome::FAILED, "cannot write '" + QuoteForLog(t.request.downloadPath) + "'");
  if (code == CURLE_UNSUPPORTED_PROTOCOL)  // the first address was checked above, so this was a redirect
    return Complete(std::move(transfer), EOutcome::REFUSED,
                    SchemeOf(t.request.url) == "https"
                        ? "a redirect away from https was refused (" + QuoteForLog(curlText) + ")"
                        : "a redirect to a scheme other than http(s) was refused (" + QuoteForLog(curlText) + ")");
  if (code == CURLE_TOO_MANY_REDIRECTS)
    return Complete(std::move(transfer), EOutcome::REFUSED, "too many redirects");
  if (IsTlsFailure(code))
    return Complete(std::move(transfer), EOutcome::REFUSED, "TLS failure: " + QuoteForLog(curlText));
  if (code != CURLE_OK) {
    if (IsTransient(code)) return Retry(std::move(transfer), QuoteForLog(curlText));
    return Complete(std::move(transfer), EOutcome::FAILED, QuoteForLog(curlText));
  }
  // Applies only if this attempt sent a range. Emptying the file makes the next BeginAttempt find
  // size 0 and ask for the whole body, so the same 416 cause does not come back.
  if (status == 416 && t.sentRange) {
    // The part no longer fits what the server has (the file changed): start over from nothing.
    if (FILE* f = std::fopen(t.request.downloadPath.c_str(), "wb")) std::fclose(f);
    return Retry(std::move(transfer), "the server refused the range of the earlier part", /*now=*/true);
  }
  if (status >= 200 && status < 300) {
    // An empty 200 to a range request leaves no body to replace the earlier part with; it is not kept.
    if (!t.request.downloadPath.empty() && !t.bodyStarted && t.resumeFrom > 0 && status != 206) {
      if (FILE* f = std::fopen(t.request.downloadPath.c_str(), "wb")) std::fclose(f);
    }
    return Complete(std::move(transfer), EOutcome::OK, {});
  }
  const std::string why = "HTTP status " + std::to_string(status);
  if (IsTransientStatus(status)) return Retry(std::move(transfer), why);
  Complete(std::move(transfer), EOutcome::HTTP_ERROR, why);
}

// Takes over a transfer whose attempt has ended, so it holds no handle or open file while it
// waits. With `now` the delay is dropped, but the attempt still counts towards the limit.
void HttpClient::Worker::Retry(std::unique_ptr<Transfer> t, std::string why, bool now) {
  t->lastError = std::move(why);
  if (t->attempts > t->options.retries)
    return Complete(std::move(t), EOutcome::FAILED,
                    t->lastError + " (after " + std::to_string(t->attempts) + " attempts)");
  // BeginAttempt has already counted the failed attempt, so the exponent starts at 0. With a base
  // delay of 1 second the waits are 1, 2 and 4 seconds after attempts 1, 2 and 3.
  const double delay = now ? 0.0 : t->options.retryDelaySeconds * std::pow(2.0, t->attempts - 1);
  t->startAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
  const Id id = t->id;
  waiting[id] = std::move(t);
}

// The end of the path for a request. Any attempt must have been closed with EndAttempt first, so
// that the file size read here is complete and the header list is no longer in use.
void HttpClient::Worker::Complete(std::unique_ptr<Transfer> t, EOutcome outcome, std::string error) {
  Response response;
  response.outcome = outcome;
  response.status = t->status;
  response.headers = std::move(t->headers);
  response.attempts = t->attempts;
  response.resumed = t->resumed;
  response.error = std::move(error);
  if (t->request.downloadPath.empty()) {
    response.bytes = t->body.size();
    response.body = std::move(t->body);
  } else {
    std::error_code ec;
    const auto size = std::filesystem::file_size(t->request.downloadPath, ec);
    // The size on disk, whatever the outcome, so a cancelled or failed download reports how much
    // of it is there. 0 if the file cannot be examined.
    response.bytes = ec ? 0 : size;
    if (!t->writingToFile) response.body = std::move(t->body);  // an error page, capped
  }
  // Posted ahead of onDone, so a poster that keeps order delivers the last progress before the
  // result.
  if (outcome == EOutcome::OK) ReportProgress(*t, true);
  curl_slist_free_all(t->headerList);
  t->headerList = nullptr;
  if (!t->onDone) return;
  // The function and the response are moved into the posted work, which therefore does not depend
  // on the transfer that is destroyed on return.
  post([done = std::move(t->onDone), response = std::move(response)]() mutable { done(std::move(response)); });
}

void HttpClient::Worker::ReportProgress(Transfer& t, bool force) {
  if (!t.onProgress) return;
  const uint64_t received = (t.writingToFile ? t.resumeFrom : 0) + t.received;
  const auto now = Clock::now();
  // Without force, a report needs both a new count and 100 ms since the last one. Force lifts only
  // the time limit: a count already reported is not sent twice.
  if (received == t.lastReported || (!force && now - t.lastProgress < kProgressEvery)) return;
  uint64_t total = 0;
  if (t.easy) {
    curl_off_t length = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // For a continued download the content length covers only the rest. With 1000 bytes kept, a
    // length of 500 and 200 received, the report is 1200 of 1500. A length of -1 means unknown and
    // leaves total at 0.
    if (length >= 0) total = static_cast<uint64_t>(length) + (t.writingToFile ? t.resumeFrom : 0);
  }
  // The forced report comes after the handle is gone, so total is 0 here and becomes the received
  // count: 500 bytes are reported as 500 of 500.
  if (force && total < received) total = received;
  t.lastReported = received;
  t.lastProgress = now;
  (*t.post)([fn = t.onProgress, received, total] { fn(received, total); });
}

// libcurl calls this once per header line. Returning any number other than the bytes given aborts
// the transfer.
size_t HttpClient::Worker::OnHeader(char* data, size_t size, size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Not reset at a new status line, so the limit covers all responses of one attempt, redirects
  // included.
  t.headerBytes += bytes;
  if (t.headerBytes > kMaxHeaderBytes) return 0;  // a server flooding headers is cut off
  std::string_view line(data, bytes);
  if (line.substr(0, 5) == "HTTP/") {  // a new response (a redirect or 100 Continue came before)
    t.headers.clear();
    return bytes;
  }
  const size_t colon = line.find(':');
  // The blank line that ends the headers has no colon and is skipped here.
  if (colon == std::string_view::npos) return bytes;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
  // "Content-Type: text/html" with its line ending is stored as "content-type" and "text/html".
  // Repeated headers are kept as separate entries in the order received.
  t.headers.emplace_back(Lower(line.substr(0, colon)), std::string(value));
  return bytes;
}

// Receives the body in pieces and sends each to the file, to memory or to the capped error text.
// Returning 0 for a piece makes libcurl stop the transfer.
size_t HttpClient::Worker::OnBody(char* data, size_t size, size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (!t.bodyStarted) {
    t.bodyStarted = true;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // Decided once, at the first piece, when the final status is known. A body with any other
    // status stays out of the file, so an error page cannot damage the part kept for a later
    // resume.
    t.writingToFile = t.file && status >= 200 && status < 300;
    if (t.writingToFile) {
      if (status == 206 && t.sentRange) {
        t.resumed = true;
      } else if (t.resumeFrom > 0) {
        // The server ignored the range and sends everything: the earlier part is replaced.
        if (std::fflush(t.file) != 0 || ::ftruncate(fileno(t.file), 0) != 0 || std::fseek(t.file, 0, SEEK_SET) != 0) {
          t.fileFailed = true;
          return 0;
        }
        // The old bytes are gone, so the cap and the progress must count from 0 again.
        t.resumeFrom = 0;
      }
    }
  }
  const uint64_t already = (t.writingToFile ? t.resumeFrom : 0) + t.received;
  // Tested before the piece is stored, so the limit is not exceeded even briefly. With a cap of
  // 1000, 900 bytes resumed and 80 received, a piece of 30 makes 1010 and is refused; reaching
  // exactly 1000 is allowed.
  if (already + bytes > t.request.maxBodyBytes) {
    t.tooLarge = true;
    return 0;
  }
  t.received += bytes;
  if (t.writingToFile) {
    if (std::fwrite(data, 1, bytes, t.file) != bytes) {
      t.fileFailed = true;
      return 0;
    }
  } else if (t.request.downloadPath.empty()) {
    t.body.append(data, bytes);
  } else if (t.body.size() < kMaxErrorBody) {
    // With 4000 bytes held, a piece of 200 adds only 96. The full piece is still reported as
    // taken, so the transfer runs to its end and Finished sees the HTTP status.
    t.body.append(data, std::min(bytes, kMaxErrorBody - t.body.size()));
  }
  return bytes;
}

// libcurl calls this often, even when no data has arrived; ReportProgress does the thinning out. A
// return value of 0 lets the transfer go on.
int HttpClient::Worker::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  Transfer& t = *static_cast<Transfer*>(user);
  // Only the body that is kept counts: an error page or a redirect's body is no progress.
  if (t.bodyStarted && (t.writingToFile || t.request.downloadPath.empty())) ReportProgress(t, false);
  return 0;
}

}  // namespace vn
