/*
 * Exercises the HTTP client against local servers: what it sends, retries, resumes, refuses and
 * cancels. Tests build a request with Get or Download and pass it to Run, which sends it and
 * drains the main-thread queue until the callback has delivered the response. The fault server is
 * scripted per path beforehand and its request log is checked afterwards, so a test sees both what
 * came back and how many requests it took. The last fixture adds an nginx server with a generated
 * certificate to check TLS trust and redirects.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/main_thread_queue.h"
#include "support/fault_server.h"
#include "support/nginx_server.h"
#include "support/temp_folder.h"

namespace {

using vn::HttpClient;
using Outcome = HttpClient::EOutcome;
using Reply = vntest::FaultServer::Reply;

// The i / 977 term shifts the pattern as it goes. Without it the bytes would repeat every 256,
// since i * 131 does modulo 256, and a resumed part joined at an offset wrong by a multiple of 256
// could still compare equal in the middle.
std::string Bytes(size_t n) {
  std::string text(n, '\0');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
  return text;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a comparison with a non-empty body fails.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// The client with quick retries, its main-thread queue and a way to wait for a result.
class HttpClientTest : public ::testing::Test {
 protected:
  static HttpClient::Options Quick() {
    HttpClient::Options options;
    // Retries come on top of the first try, so a request that keeps failing reaches the server
    // three times.
    options.retries = 2;
    options.retryDelaySeconds = 0.02;
    options.connectTimeoutSeconds = 2;
    return options;
  }

  vntest::FaultServer server;
  vntest::TempFolder folder;
  vn::MainThreadQueue queue;
  // Holds on to the queue declared above it, so it must stay below: members are built in order and
  // destroyed in reverse, which ends the client before its queue.
  HttpClient client{queue, Quick()};
  // Byte counts from the progress callback, in the order they arrive. Run never clears them, so
  // they add up over several runs in one test.
  std::vector<uint64_t> progress;

  // Plays the main thread's part: callbacks arrive through the queue, so without draining here no
  // result would be seen. On a timeout it records a non-fatal failure and returns a default
  // response, and the caller's own checks still run.
  HttpClient::Response Run(HttpClient::Request request, double seconds = 20) {
    std::optional<HttpClient::Response> result;
    client.Send(
        std::move(request), [&](HttpClient::Response r) { result = std::move(r); },
        [&](uint64_t received, uint64_t) { progress.push_back(received); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!result && std::chrono::steady_clock::now() < end) {
      queue.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Runs what was queued since the last pass, while the locals the callbacks refer to still
    // exist.
    queue.Drain();
    EXPECT_TRUE(result) << "no answer within " << seconds << " s";
    return result.value_or(HttpClient::Response{});
  }

  HttpClient::Request Get(const std::string& path) {
    HttpClient::Request request;
    request.url = server.Url(path);
    return request;
  }
  // The part file has the same name for any path, so a test can put an earlier part there before
  // the download starts.
  HttpClient::Request Download(const std::string& path) {
    HttpClient::Request request = Get(path);
    request.downloadPath = folder / "download.part";
    return request;
  }
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAndReturnsTheAnswer) {
  server.Serve("/tree.json", Reply::Ok("{\"ok\":true}").WithHeader("ETag: \"v7\""));
  HttpClient::Request request = Get("/tree.json");
  request.method = "PATCH";
  request.headers = {"Content-Type: application/json", "X-Token: abc"};
  request.body = "{\"stars\":12}";
  const HttpClient::Response response = Run(request);

  EXPECT_EQ(response.outcome, Outcome::OK) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "{\"ok\":true}");
  // Looked up in two spellings: header names are matched without regard to case. The pointer is
  // checked first because the next line dereferences it.
  ASSERT_NE(response.Header("etag"), nullptr);
  EXPECT_EQ(*response.Header("ETag"), "\"v7\"");
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "PATCH");
  EXPECT_EQ(seen[0].body, "{\"stars\":12}");
  EXPECT_EQ(seen[0].headers.at("x-token"), "abc");
}

// What is retried and what is final, and how many requests each takes.
TEST_F(HttpClientTest, RetriesOnlyTransientFailures) {
  struct Case {
    std::vector<Reply> once;  // served first, in order
    Reply then;
    Outcome outcome;
    // Counts the first try too: 503, then 429, then 200 makes 3, the most that two retries allow.
    size_t requests;
    const char* why;
  };
  const Case cases[] = {
      {{Reply::Status(500)}, Reply::Ok("fine"), Outcome::OK, 2, "a 500 is tried again and the second answer used"},
      {{Reply::Status(503), Reply::Status(429)}, Reply::Ok("fine"), Outcome::OK, 3, "503 and 429 are transient too"},
      {{}, Reply::Status(500), Outcome::FAILED, 3, "a server that keeps failing: first try and two retries"},
      {{}, Reply::Status(404), Outcome::HTTP_ERROR, 1, "a 404 is an answer, not a failure to retry"},
      {{Reply::Ok("truncated!").WithCut(4)}, Reply::Ok("truncated!"), Outcome::OK, 2, "a body cut short is retried"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A path per case keeps the request counts apart.
    const std::string path = "/case" + std::to_string(n++);
    for (const Reply& r : c.once) server.ServeOnce(path, r);
    server.Serve(path, c.then);
    const HttpClient::Response response = Run(Get(path));
    EXPECT_EQ(response.outcome, c.outcome) << c.why << ": " << response.error;
    EXPECT_EQ(server.RequestCount(path), c.requests) << c.why;
    if (c.outcome == Outcome::OK) {
      EXPECT_EQ(response.body, c.then.body) << c.why;
    }
  }
}

TEST_F(HttpClientTest, DroppedDownloadResumesByRange) {
  const std::string body = Bytes(300000);
  server.ServeOnce("/pack", Reply::Ok(body).WithCut(120000));
  server.Serve("/pack", Reply::Ok(body));
  const HttpClient::Response response = Run(Download("/pack"));

  ASSERT_EQ(response.outcome, Outcome::OK) << response.error;
  EXPECT_TRUE(response.resumed);
  EXPECT_EQ(response.bytes, body.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print 300000 bytes of binary.
  EXPECT_TRUE(ReadAll(folder / "download.part") == body);
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].range, "");
  // The first answer broke off after 120000 bytes, so the next byte wanted is at offset 120000,
  // counting from 0.
  EXPECT_EQ(seen[1].range, "bytes=120000-");
  // A resumed download goes on from where it was, never back to 0.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // The total includes the 120000 bytes kept from the first try, not just the 180000 fetched by
  // the second.
  EXPECT_EQ(progress.back(), body.size());
}

// A part left by an earlier run: continued where the server allows it, replaced where it does not.
TEST_F(HttpClientTest, EarlierPartIsContinuedOrReplaced) {
  const std::string body = Bytes(50000);
  struct Case {
    std::string part;
    bool honourRange;
    std::string range;
    bool resumed;
    const char* why;
  };
  const Case cases[] = {
      {body.substr(0, 20000), true, "bytes=20000-", true, "the rest is asked for and appended"},
      {body.substr(0, 20000), false, "bytes=20000-", false, "a server ignoring Range sends all, which replaces the part"},
      {std::string(60000, 'x'), true, "", false, "a part longer than the file: 416, then from the start"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = "/part" + std::to_string(n++);
    server.Serve(path, c.honourRange ? Reply::Ok(body) : Reply::Ok(body).WithoutRange());
    // The case before left the complete body under this name, so the part has to be set up again.
    folder.Write("download.part", c.part);
    const HttpClient::Response response = Run(Download(path));
    EXPECT_EQ(response.outcome, Outcome::OK) << c.why << ": " << response.error;
    EXPECT_EQ(response.resumed, c.resumed) << c.why;
    EXPECT_TRUE(ReadAll(folder / "download.part") == body) << c.why;
    // The last request is the one that counts: for the oversized part it is the fresh start, which
    // carries no range.
    EXPECT_EQ(server.Requests().back().range, c.range) << c.why;
  }
}

TEST_F(HttpClientTest, RefusesWhatIsUnsafeWithoutRetrying) {
  server.Serve("/to-file", Reply::Redirect("file:///etc/passwd"));
  server.Serve("/big", Reply::Ok(Bytes(5000)));

  HttpClient::Response redirect = Run(Get("/to-file"));
  EXPECT_EQ(redirect.outcome, Outcome::REFUSED) << redirect.error;
  EXPECT_NE(redirect.error.find("redirect"), std::string::npos) << redirect.error;

  HttpClient::Request big = Download("/big");
  // Below the 5000 bytes served, so the limit is what ends this download.
  big.maxBodyBytes = 4096;
  HttpClient::Response tooLarge = Run(big);
  EXPECT_EQ(tooLarge.outcome, Outcome::REFUSED) << tooLarge.error;

  HttpClient::Request otherScheme;
  otherScheme.url = "ftp://127.0.0.1/x";
  // An unsupported scheme in the request itself ends as FAILED, unlike the redirect to one above,
  // which is REFUSED.
  EXPECT_EQ(Run(otherScheme).outcome, Outcome::FAILED);

  // Two retries were available, so a count of one shows that a refusal is final.
  EXPECT_EQ(server.RequestCount("/to-file"), 1u);
  EXPECT_EQ(server.RequestCount("/big"), 1u);
}

TEST_F(HttpClientTest, StalledTransferIsDroppedAndCancelEndsARequest) {
  server.Serve("/stall", Reply::Ok(Bytes(100000)).WithStall(1000));
  HttpClient::Request request = Get("/stall");
  HttpClient::Options options = Quick();
  // One try keeps the time check below meaningful: a stall is given up after about 1 second, and
  // retries would repeat that wait.
  options.retries = 0;
  options.lowSpeedTimeSeconds = 1;
  request.options = options;
  const auto start = std::chrono::steady_clock::now();
  HttpClient::Response dropped = Run(request);
  EXPECT_EQ(dropped.outcome, Outcome::FAILED) << dropped.error;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  std::optional<HttpClient::Response> cancelled;
  const HttpClient::Id id = client.Send(Get("/stall"), [&](HttpClient::Response r) { cancelled = std::move(r); });
  // Gives the transfer time to get under way, so that the cancel meets a running request.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  client.Cancel(id);
  // The cancelled request still reports through its callback, so the queue has to be drained here
  // as well, for about 2 seconds at least.
  for (int i = 0; i < 1000 && !cancelled; ++i) {
    queue.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->outcome, Outcome::CANCELLED);
}

}  // namespace

namespace {

// TLS against a real server with a certificate made for the run.
class HttpClientTlsTest : public HttpClientTest {
 protected:
  vntest::NginxServer nginx{std::string(VORNELLE_SOURCE_DIR) + "/data/AssetBundles/0.1.3/AssetBundles", true};
};

TEST_F(HttpClientTlsTest, VerifiesTheCertificateAndRefusesARedirectDownToHttp) {
  ASSERT_TRUE(nginx.Running()) << nginx.Error();
  HttpClient::Request request;
  request.url = nginx.SecureUrl() + "index.json";
  HttpClient::Response untrusted = Run(request);
  EXPECT_EQ(untrusted.outcome, Outcome::REFUSED) << "a certificate nobody vouches for: " << untrusted.error;
  EXPECT_EQ(untrusted.attempts, 1) << "a TLS failure is not tried again";

  // Starts from the same quick options, so the added certificate file is the one difference
  // between the refused and the accepted request.
  HttpClient::Options trusting = Quick();
  trusting.caFile = nginx.CertificateFile();
  request.options = trusting;
  HttpClient::Response trusted = Run(request);
  EXPECT_EQ(trusted.outcome, Outcome::OK) << trusted.error;
  EXPECT_NE(trusted.body.find("\"packs\""), std::string::npos);

  // The request keeps its trusting options, so this refusal comes from the redirect and not from
  // the certificate.
  request.url = nginx.SecureUrl() + "downgrade";
  HttpClient::Response downgrade = Run(request);
  EXPECT_EQ(downgrade.outcome, Outcome::REFUSED) << downgrade.error;
  EXPECT_NE(downgrade.error.find("away from https"), std::string::npos) << downgrade.error;
  EXPECT_TRUE(downgrade.body.empty());
}

}  // namespace
