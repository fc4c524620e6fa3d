#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vn {

class MainThreadQueue;

/// HTTP and HTTPS requests over libcurl, run on one worker thread of the client's own; results and progress
/// are handed to the caller through a poster (normally the frame loop's main-thread queue), so no request
/// ever blocks a frame and no callback runs on the worker.
///
/// What every request gets:
/// - Only http:// and https://, for the first request and for every redirect; a redirect from https to plain
///   http is refused too, so a secure address cannot be turned into a readable one. TLS is always verified.
/// - Transient failures are tried again with back-off (delay, 2 x delay, 4 x delay, ...): no connection,
///   a connect or transfer timeout (a transfer slower than `lowSpeedLimitBytes` for `lowSpeedTimeSeconds`
///   is dropped), a dropped connection or short body, 5xx, 408 and 429. Refusals are final: TLS failures,
///   a refused redirect, a body over the size cap. Other 4xx (and 3xx left over) are final as HTTP_ERROR.
/// - A body larger than `maxBodyBytes` is cut off and refused.
///
/// Downloads (`downloadPath` set) stream the body into that file. When the file already holds bytes (an
/// earlier attempt, or an earlier run), the rest is asked for with a Range request; a server that ignores
/// it sends the whole body, which replaces the file; 416 (the range no longer fits) starts over. The file is
/// only ever a temporary: move it to its real name once you have checked it.
///
/// Usable from any thread. `onDone` runs exactly once per request (CANCELLED after Cancel), except that
/// nothing is posted once the client is being destroyed.
class HttpClient {
 public:
  struct Options {
    long connectTimeoutSeconds = 10;
    long lowSpeedLimitBytes = 1024;  ///< bytes per second
    long lowSpeedTimeSeconds = 15;
    long totalTimeoutSeconds = 0;  ///< 0: no limit on the whole transfer
    int retries = 3;               ///< further attempts after the first
    double retryDelaySeconds = 1;  ///< before the first retry; doubled for each one after
    long maxRedirects = 5;
    std::string caFile;  ///< extra trusted certificates (PEM); empty: the system's store
  };

  enum class EOutcome {
    OK,         ///< 2xx, body whole
    HTTP_ERROR, ///< the server answered with a final non-2xx status (`status`)
    REFUSED,    ///< refused for safety: TLS failure, redirect to another scheme or down to http, body too large
    FAILED,     ///< no usable answer after every attempt (network, timeouts, 5xx), or a malformed request
    CANCELLED,
  };

  struct Request {
    std::string method = "GET";        ///< GET, PATCH, PUT, POST or DELETE
    std::string url;                   ///< http:// or https:// only
    std::vector<std::string> headers;  ///< "Name: value"
    std::string body;                  ///< sent for every method but GET
    std::string downloadPath;          ///< set: the body goes to this file instead of Response::body
    bool resume = true;                ///< a download keeps what its file holds and asks for the rest
    uint64_t maxBodyBytes = 16ull << 20;
    std::optional<Options> options;  ///< instead of the client's
  };

  struct Response {
    EOutcome outcome = EOutcome::FAILED;
    long status = 0;  ///< last HTTP status seen, 0 when none
    std::string body;  ///< the body; for a download empty (an error body is kept, at most 4 KiB)
    std::vector<std::pair<std::string, std::string>> headers;  ///< of the last response, names lower-cased
    uint64_t bytes = 0;  ///< body bytes; for a download the file's size
    int attempts = 0;
    bool resumed = false;  ///< a download continued an earlier part by range
    std::string error;  ///< why it failed, ready for a log line (outside text quoted)
    bool Ok() const { return outcome == EOutcome::OK; }
    /// First header of that name (any case), or null.
    const std::string* Header(std::string_view name) const;
  };

  using Id = uint64_t;
  /// `received` counts the whole body, a resumed part included; `total` is 0 while unknown.
  using ProgressFn = std::function<void(uint64_t received, uint64_t total)>;
  using DoneFn = std::function<void(Response)>;
  using Poster = std::function<void(std::function<void()>)>;

  /// Callbacks go through `mainThread`, which must outlive the client.
  HttpClient(MainThreadQueue& mainThread, Options defaults);
  /// Callbacks go through `post` (called on the worker thread).
  HttpClient(Poster post, Options defaults);
  /// Stops every transfer and joins the worker; callbacks not yet posted are dropped.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts `request`; progress reports are thinned out to a few per second.
  Id Send(Request request, DoneFn onDone, ProgressFn onProgress = {});
  /// The request ends with CANCELLED (a download's file is left as it is, for a later resume).
  void Cancel(Id id);

  const Options& Defaults() const { return defaults_; }
  /// Lower-case "http" or "https" when `url` starts with one of them followed by "://", else empty.
  static std::string SchemeOf(std::string_view url);
  static const char* OutcomeName(EOutcome outcome);

 private:
  struct Worker;
  Options defaults_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace vn
