/*
 * Runs the REST database client against a test server that keeps a request log and can be told to
 * fail the next request. Completions arrive through the fixture's main-thread queue, so Read and
 * Update start a call and drain that queue until the callback sets a flag, which turns
 * asynchronous calls into plain results. The tests then compare what the client reported with what
 * the server stored or logged.
 */
#include "platform/services/rest_realtime_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/log_capture.h"
#include "platform/core/main_thread_queue.h"
#include "support/rest_database_server.h"

namespace {

using Json = nlohmann::json;
using Fault = vntest::RestDatabaseServer::Fault;

Fault Status(int status) {
  Fault f;
  f.status = status;
  return f;
}
Fault Body(std::string body) {
  Fault f;
  f.body = std::move(body);
  return f;
}
// Leaves the request unanswered, so the call ends only by the client's own timeout; pair it with a
// short one in Open.
Fault Hang() {
  Fault f;
  f.hang = true;
  return f;
}

// Holds +, / and =, which must be percent-encoded in a query string; a token of plain letters
// would not show a missing encoding.
constexpr const char* TOKEN = "s3cr3t+token/==";

class RestRealtimeDatabaseTest : public ::testing::Test {
 protected:
  vntest::RestDatabaseServer server{TOKEN};
  vn::MainThreadQueue queue;

  std::unique_ptr<vn::RestRealtimeDatabase> Open(std::string token = TOKEN, long timeoutSeconds = 5) {
    vn::RestRealtimeDatabase::Options options;
    // The added slash must not turn up twice in a request: the round-trip test expects targets
    // such as /.json and /up/...
    options.baseUrl = server.BaseUrl() + "/";
    options.authToken = std::move(token);
    options.http.totalTimeoutSeconds = timeoutSeconds;
    // With a retry, a call could succeed after the single fault set by FailNext, and the count of
    // logged requests would no longer be exact.
    options.http.retries = 0;
    return std::make_unique<vn::RestRealtimeDatabase>(queue, options);
  }
  // Drains the main-thread queue until `done` (real time: the answers come from the server's threads).
  void Pump(const bool& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done && std::chrono::steady_clock::now() < until) {
      queue.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal assertion leaves only Pump, not the test: after a timeout Read and Update still
    // return their untouched default results.
    ASSERT_TRUE(done) << "no completion in time";
  }
  vn::IRealtimeDatabase::ReadResult Read(vn::RestRealtimeDatabase& db, const std::string& path) {
    bool done = false;
    vn::IRealtimeDatabase::ReadResult out;
    // The flag is a plain bool without a lock, which relies on the completion running inside
    // Drain, on the thread that is waiting for it.
    db.Get(path, [&](vn::IRealtimeDatabase::ReadResult result) {
      out = std::move(result);
      done = true;
    });
    Pump(done);
    return out;
  }
  std::pair<bool, std::string> Update(vn::RestRealtimeDatabase& db, std::map<std::string, Json> paths) {
    bool done = false;
    std::pair<bool, std::string> out;
    db.Update(std::move(paths), [&](bool ok, const std::string& error) {
      out = {ok, error};
      done = true;
    });
    Pump(done);
    return out;
  }
};

TEST_F(RestRealtimeDatabaseTest, ARoundTripSpeaksTheRestSubsetWithTheTokenAndEncodedKeys) {
  auto db = Open();
  const std::string player = "Jo Ann?&auth=x%";  // a valid key full of characters a URL gives meaning to
  // The update path starts with a slash and the read path below does not; both must name the same
  // node.
  auto [ok, error] = Update(*db, {{"/up/" + player, {{"data", "{\"TotalStar\":4}"}}}});
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(server.Read("up/" + player), (Json{{"data", "{\"TotalStar\":4}"}}));

  const auto read = Read(*db, "up/" + player);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.value["data"], "{\"TotalStar\":4}");
  EXPECT_TRUE(Read(*db, "up/nobody").value.is_null()) << "a node that is not there reads as nothing";

  const auto seen = server.Requests();
  // One PATCH and two GETs. It is an ASSERT because the lines below index into the list.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].method, "PATCH");
  EXPECT_EQ(seen[0].target.substr(0, seen[0].target.find('?')), "/.json") << "one multi-path update at the root";
  // Inside the JSON body the key stays as it is; percent-encoding belongs only to the URL, as in
  // the GET below.
  EXPECT_EQ(Json::parse(seen[0].body), (Json{{"/up/" + player, {{"data", "{\"TotalStar\":4}"}}}}));
  EXPECT_EQ(seen[1].method, "GET");
  // Space becomes %20, ? %3F, & %26, = %3D and % %25, while the slash between the two keys stays a
  // separator. In the token + becomes %2B and / becomes %2F.
  EXPECT_EQ(seen[1].target, "/up/Jo%20Ann%3F%26auth%3Dx%25.json?auth=s3cr3t%2Btoken%2F%3D%3D");
}

TEST_F(RestRealtimeDatabaseTest, FaultsAreReportedAsFailuresAndTheTokenIsNeverInTheirText) {
  server.Write("/up/p", {{"data", "x"}});
  struct Case {
    Fault fault;
    const char* expect;
    const char* why;
  };
  const Case cases[] = {
      {Status(500), "", "a server error"},
      {Body("<html>maintenance</html>"), "not JSON", "a body that is not JSON"},
      {Hang(), "", "no answer within the timeout"},
  };
  // Opened before the first case and read at the very end, so it covers the log of every client in
  // this test.
  vn::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto db = Open(TOKEN, 1);
    server.FailNext(c.fault);
    const auto read = Read(*db, "up/p");
    EXPECT_FALSE(read.ok);
    // An empty expected text is found at position 0 of any string, so those cases accept whatever
    // the message says.
    EXPECT_NE(read.error.find(c.expect), std::string::npos) << read.error;
    EXPECT_EQ(read.error.find("s3cr3t"), std::string::npos) << read.error;
    if (!c.fault.body.empty()) continue;  // an update does not read the answer's body
    server.FailNext(c.fault);
    auto [ok, error] = Update(*db, {{"/up/p", {{"data", "lost"}}}});
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
  }
  EXPECT_EQ(server.Read("up/p/data"), "x") << "no failed update was applied";

  auto wrongToken = Open("not-the-token");
  const auto refused = Read(*wrongToken, "up/p");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("401"), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find("DATABASE_AUTH_TOKEN"), std::string::npos) << "the error says what to check";
  EXPECT_FALSE(log.Contains("s3cr3t"));
}

TEST_F(RestRealtimeDatabaseTest, APathOfInvalidKeysNeverReachesTheServer) {
  auto db = Open();
  // Read and Update wait for a completion, so a refused path must still report its failure through
  // the callback, not just return.
  EXPECT_FALSE(Read(*db, "up/../admin").ok);
  EXPECT_FALSE(Update(*db, {{"/up/a#b", 1}}).first);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RestRealtimeDatabaseTest, AnUpdateSentAsTheDatabaseGoesAwayStillArrives) {
  // The save made when the game quits: the scene, and the database with it, is gone a moment later.
  auto db = Open();
  db->Update({{"/up/p", {{"data", "saved at quit"}}}}, [](bool, const std::string&) {
    ADD_FAILURE() << "a completion ran after its database was gone";
  });
  // The order matters: the client goes first, then the queue is drained, so a completion left in
  // the queue would run here and fail the test. The server is read without waiting, so the update
  // must have arrived by this point.
  db.reset();
  queue.Drain();
  EXPECT_EQ(server.Read("up/p/data"), "saved at quit");
}

}  // namespace
