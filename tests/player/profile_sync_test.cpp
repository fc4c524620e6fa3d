/*
 * Checks which side wins when the phone's profile meets its cloud record, and what is then written
 * to the file and to the cloud. A test signs in with StartSignedIn, places a cloud record with
 * PutCloud, changes the phone's data and triggers a sync or a save. Answers arrive some frames
 * later, so Pump waits for a change that must come, and Settle passes time before checking that
 * something did not happen. The fixture hides which of the two databases is behind it; a null
 * `server` means the embedded one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/services/i_realtime_database.h"
#include "platform/storage/settings.h"
#include "player/profile_manager_fixture.h"
#include "services/google_play_game_manager.h"
#include "services/tracking_log.h"
#include "support/rest_database_server.h"

namespace {

using Json = nlohmann::json;
using Fault = vntest::RestDatabaseServer::Fault;

// Given to both the server and the client's settings, and searched for in the log by the failure
// test.
constexpr const char* TOKEN = "t0ken-for-tests";

enum class EBackend { EMBEDDED, REST };

// The game's sign-ins and database, with the cloud record held by the embedded database or by the
// loopback REST server; every sync decision is run against both.
class ProfileSyncTest : public vntest::UserProfileManagerTest, public ::testing::WithParamInterface<EBackend> {
 protected:
  std::unique_ptr<vntest::RestDatabaseServer> server;
  GooglePlayGameManager* games = nullptr;
  UserProfileManager* manager = nullptr;

  // The overrides are set before StartSignedIn creates the game's objects, so that these find the
  // database chosen for this run.
  void SetUp() override {
    UserProfileManagerTest::SetUp();
    auto& settings = vn::Settings::Instance();
    if (GetParam() == EBackend::REST) {
      server = std::make_unique<vntest::RestDatabaseServer>(TOKEN);
      settings.SetOverride("DATABASE_URL", server->BaseUrl());
      settings.SetOverride("DATABASE_AUTH_TOKEN", TOKEN);
      settings.SetOverride("DATABASE_TIMEOUT", "2");
      // Without retries, one injected fault decides the outcome of a sync; a second try would
      // reach a healthy server and hide it.
      settings.SetOverride("DATABASE_RETRIES", "0");
    } else {
      settings.SetOverride("DATABASE_URL", "file://" + Path("RealtimeDatabase.json"));
    }
  }
  void TearDown() override {
    // The game's side is torn down first, so the server is still up while that happens.
    UserProfileManagerTest::TearDown();
    if (server) server->Stop();
  }

  /// The game's start: cache, sign-ins, analytics check, profile manager; returns once both sign-ins are done.
  void StartSignedIn() {
    cache = Make<MCache>("MCache");
    games = Make<GooglePlayGameManager>("GooglePlayGameManager");
    Make<TrackingLog>("TrackingLog");
    manager = Make<UserProfileManager>("UserProfileManager");
    games->Activate({});
    Pump([&] { return manager->DoneAuth; });
    ASSERT_TRUE(manager->isAuth);
    ASSERT_TRUE(games->isAuthenticated);
  }
  /// Frames (with real time passing, for the loopback server's answers) until `done` or 10 s.
  template <class Done>
  void Pump(Done done) {
    // An ASSERT leaves just the function it stands in, so the calling test runs on after a
    // timeout.
    ASSERT_TRUE(FramesUntil(done, 10)) << "not done within 10 s";
  }
  /// Long enough for any answer and the 0.2 s refresh after it.
  void Settle() {
    // The sleeps add up to at least 180 ms of real time, which lets the server answer between
    // frames.
    for (int i = 0; i < 60; ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }
  // Follows the current `userID`, so a test that changes the id also changes which node PutCloud
  // and Cloud address.
  std::string CloudPath() const { return "up/" + games->userID; }
  void PutCloud(const Json& node) {
    // Writes straight into the server and not through the client, so a test's preparations do not
    // show up in the requests it counts.
    if (server) {
      server->Write(CloudPath(), node);
      return;
    }
    bool done = false;
    // `done` takes the write's result, so a failed write shows up as a timeout in Pump.
    manager->reference->Update({{CloudPath(), node}}, [&](bool ok, const std::string&) { done = ok; });
    Pump([&] { return done; });
  }
  void PutCloudRecord(const UserProfile& record) { PutCloud(Json{{"data", record.ToJson()}}); }
  // With the embedded database this runs frames until the read is answered. Tests call it inside a
  // Pump condition, where checking the condition therefore moves the game forward as well.
  Json Cloud() {
    if (server) return server->Read(CloudPath());
    bool done = false;
    Json value;
    manager->reference->Get(CloudPath(), [&](vn::IRealtimeDatabase::ReadResult result) {
      value = result.value;
      done = true;
    });
    Pump([&] { return done; });
    return value;
  }
  /// The phone's record, as a save would write it.
  std::string PhoneJson() {
    UserProfile record;
    record.ToUserProfile(cache->userData);
    return record.ToJson();
  }
  // Both ends are included: Ids(1, 3) gives "1", "2", "3". Records hold ids as strings and the
  // cache holds integers, which is why Ints converts them for comparison.
  static std::vector<std::string> Ids(int from, int to) {
    std::vector<std::string> ids;
    for (int i = from; i <= to; ++i) ids.push_back(std::to_string(i));
    return ids;
  }
  static std::vector<int32_t> Ints(const std::vector<std::string>& ids) {
    std::vector<int32_t> out;
    for (const auto& id : ids) out.push_back(std::stoi(id));
    return out;
  }
};

TEST_P(ProfileSyncTest, AnAutomaticSyncLetsTheCloudRecordWinAndWritesItToTheFileWithoutPushing) {
  StartSignedIn();
  UserProfile cloud;
  cloud.TotalStar = 30;
  cloud.LevelsCompleteId = Ids(1, 30);
  cloud.NumberHint = 9;
  cloud.IsRated = true;
  PutCloudRecord(cloud);
  const Json before = Cloud();

  manager->SyncUserProfile(true);  // as the return to the foreground does
  Pump([&] { return cache->userData.StarNumber() == 30; });
  EXPECT_EQ(cache->userData.IdLevelsComplete(), Ints(Ids(1, 30)));
  EXPECT_EQ(cache->userData.HintSkillNumber(), 9);
  EXPECT_TRUE(cache->userData.IsRated());
  EXPECT_EQ(cache->userData.IdLevelsUnlocked().size(), 200u) << "owned content completed after the load";
  // That nothing was pushed can be told only after enough time for a push has passed.
  Settle();
  EXPECT_EQ(File(ProfilePath()), manager->userProfileLocal.ToJson() + "\n");
  // Guards against the file and the manager's record agreeing on stale content.
  EXPECT_NE(File(ProfilePath()).find("\"TotalStar\":30"), std::string::npos);
  EXPECT_EQ(Cloud(), before) << "an automatic sync that the cloud wins pushes nothing";
}

TEST_P(ProfileSyncTest, WinsMadeOfflineSurviveAnAutomaticSyncWithAnOlderCloudRecord) {
  StartSignedIn();
  UserProfile older;  // what the cloud got at the last save before the player went offline
  older.TotalStar = 5;
  older.LevelsCompleteId = Ids(1, 5);
  older.SkinUnlockedId = {"1", "3"};
  older.AchievementDoneId = {"2"};
  older.NumberHint = 2;
  PutCloudRecord(older);

  UserData& phone = cache->userData;  // offline since: seven more levels, a new skin and achievement
  phone.SetIdLevelsComplete(Ints(Ids(1, 12)));
  phone.SetStarNumber(12);
  phone.IdSkinsUnlock().push_back(7);
  phone.IdAchiementDoned().push_back(4);
  phone.SetHintSkillNumber(8);

  manager->SyncUserProfile(true);
  // The hint count is the signal to wait for, because it changes from 8 to 2 when the cloud record
  // is applied, while the star count stays at 12 throughout.
  Pump([&] { return phone.HintSkillNumber() == 2; });
  // The cloud brings 1 to 5 and the phone adds 6 to 12, the ones the cloud lacks.
  EXPECT_EQ(phone.IdLevelsComplete(), Ints(Ids(1, 12))) << "the cloud's order first, then the phone's own wins";
  EXPECT_EQ(phone.StarNumber(), 12);
  const auto& skins = phone.IdSkinsUnlock();
  // Loading can also add skins owned from the start, so the test checks the first two and searches
  // for 7 rather than comparing the whole list.
  ASSERT_GE(skins.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(skins.begin(), skins.begin() + 2), (std::vector<int32_t>{1, 3}));
  EXPECT_NE(std::find(skins.begin(), skins.end(), 7), skins.end()) << "the skin bought offline is kept";
  EXPECT_EQ(phone.IdAchiementDoned(), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(phone.HintSkillNumber(), 2) << "every other field follows the cloud record";
  Settle();
  UserProfile stored;
  stored.FromJsonOverlay(File(ProfilePath()));
  EXPECT_EQ(stored.LevelsCompleteId, Ids(1, 12)) << "the file holds the kept wins too";
  EXPECT_EQ(stored.TotalStar, 12);
}

TEST_P(ProfileSyncTest, TheCloudButtonPushesThePhoneOverTheCloudRecordAndLeavesTheFile) {
  StartSignedIn();
  UserProfile cloud;
  cloud.TotalStar = 40;
  PutCloudRecord(cloud);
  cache->userData.SetStarNumber(3);
  // Read before the sync, because the test has to show that the file stays as it was.
  const std::string file = File(ProfilePath());

  manager->SyncUserProfile(false);
  Pump([&] { return Cloud() == Json{{"data", PhoneJson()}}; });
  EXPECT_EQ(cache->userData.StarNumber(), 3);
  EXPECT_EQ(File(ProfilePath()), file) << "a manual sync does not write the file";
}

TEST_P(ProfileSyncTest, WithNoCloudRecordEitherSyncPushesThePhoneAndWritesTheFile) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "automatic" : "manual");
    if (!manager) StartSignedIn();
    // A null value empties the node. The second pass needs this again, since the first one has
    // pushed a record.
    PutCloud(nullptr);
    // The two passes use different counts, so the second cannot pass on what the first left in the
    // cloud or the file.
    cache->userData.SetStarNumber(automatic ? 6 : 7);
    manager->SyncUserProfile(automatic);
    Pump([&] { return Cloud() == Json{{"data", PhoneJson()}}; });
    EXPECT_EQ(File(ProfilePath()), PhoneJson() + "\n");
  }
}

TEST_P(ProfileSyncTest, ASaveWhileSignedInReplacesTheWholeCloudNode) {
  StartSignedIn();
  PutCloud(Json{{"data", UserProfile{}.ToJson()}, {"stale", "left by an old client"}});
  cache->userData.SetStarNumber(21);
  manager->OnApplicationPause(true);
  // The comparison covers the whole node, so it holds only once the extra key is gone as well.
  Pump([&] { return Cloud() == Json{{"data", PhoneJson()}}; });
  EXPECT_EQ(File(ProfilePath()), PhoneJson() + "\n");
}

TEST_P(ProfileSyncTest, ACloudRecordThatIsNotAProfileIsKeptOnTheDeviceAndThePhoneWins) {
  StartSignedIn();
  // The node itself is valid, with a string under "data"; it is the text inside that string that
  // has a word where the star count belongs.
  const std::string bad = R"({"TotalStar":"many"})";
  PutCloud(Json{{"data", bad}});
  cache->userData.SetStarNumber(4);
  // Created before the sync, so that the message is caught.
  vn::LogCapture log;
  manager->SyncUserProfile(true);
  Pump([&] { return Cloud() == Json{{"data", PhoneJson()}}; });
  EXPECT_EQ(cache->userData.StarNumber(), 4);
  bool kept = false;
  // The name is matched by its prefix only, and the content must be the cloud's text unchanged
  // plus a newline.
  for (const std::string& name : SetAside())
    kept = kept || (name.rfind("CloudUserProfile.data.broken-", 0) == 0 && File(Path(name)) == bad + "\n");
  EXPECT_TRUE(kept) << "the cloud record was not kept";
  EXPECT_TRUE(log.Contains("does not parse"));
}

TEST_P(ProfileSyncTest, APlayerIdThatIsNotADatabaseKeyTurnsCloudSyncOff) {
  StartSignedIn();
  UserProfile victim;
  victim.TotalStar = 99;
  PutCloudRecord(victim);
  const std::string honest = games->userID;
  // None of these can serve as one key in the database path. Both ways to the cloud are tried with
  // each: a sync, which would read, and a save, which would write.
  for (const char* hostile : {"../up/someone-else", "a/b", "x.json?auth=", ""}) {
    SCOPED_TRACE(hostile);
    games->userID = hostile;
    // A new capture for each id, so a message logged for an earlier one does not count.
    vn::LogCapture log;
    manager->SyncUserProfile(true);
    Settle();
    manager->SaveData();
    Settle();
    EXPECT_TRUE(log.Contains("cloud sync is off")) << "the refusal is logged";
    EXPECT_EQ(cache->userData.StarNumber(), 0);
  }
  // The id has to be restored first, because Cloud() builds its path from it.
  games->userID = honest;
  EXPECT_EQ(Cloud(), (Json{{"data", victim.ToJson()}}));
  if (server) {
    EXPECT_EQ(server->Requests().size(), 0u) << "nothing was sent with a hostile id";
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ProfileSyncTest, ::testing::Values(EBackend::EMBEDDED, EBackend::REST),
                         [](const auto& info) { return info.param == EBackend::REST ? "Rest" : "Embedded"; });

// Faults only a remote database shows.
class ProfileSyncRestTest : public ProfileSyncTest {};

TEST_P(ProfileSyncRestTest, AFailedCloudReadLogsTheErrorAndChangesNothing) {
  StartSignedIn();
  UserProfile cloud;
  cloud.TotalStar = 50;
  PutCloudRecord(cloud);
  Fault status401, status500, notJson, hang;
  status401.status = 401;
  status500.status = 500;
  notJson.body = "<html>busy</html>";
  hang.hang = true;
  for (const Fault& fault : {status401, status500, notJson, hang}) {
    const std::string file = File(ProfilePath());
    vn::LogCapture log;
    // Applies to the next request alone, so each pass sets its own fault. The hanging one ends
    // through the short timeout set in SetUp.
    server->FailNext(fault);
    manager->SyncUserProfile(true);
    Pump([&] { return log.Contains("LoadUserProfile IEnumerator error "); });
    Settle();
    EXPECT_EQ(cache->userData.StarNumber(), 0);
    EXPECT_EQ(File(ProfilePath()), file);
    EXPECT_FALSE(log.Contains(TOKEN)) << "the token is never logged";
  }
  EXPECT_EQ(Cloud(), (Json{{"data", cloud.ToJson()}}));
}

TEST_P(ProfileSyncRestTest, ASlowAnswerOvertakenByALaterSyncAppliesLastAndLosesNothing) {
  StartSignedIn();
  UserProfile first;  // what the slow read finds
  first.LevelsCompleteId = Ids(1, 3);
  first.TotalStar = 3;
  first.NumberHint = 1;
  PutCloudRecord(first);
  Fault slow;
  slow.delaySeconds = 0.6;
  server->FailNext(slow);
  manager->SyncUserProfile(true);
  // The slow request must have reached the server before the record is replaced below; otherwise
  // it could find the second record.
  Pump([&] { return server->Requests().size() == 1; });

  UserProfile second;  // another device saved meanwhile, and a second sync reads that at once
  second.LevelsCompleteId = Ids(1, 8);
  second.TotalStar = 8;
  second.NumberHint = 2;
  PutCloudRecord(second);
  manager->SyncUserProfile(true);
  // The two waits prove the order: 2 comes from the second sync, and the change back to 1 can come
  // only from the delayed first answer.
  Pump([&] { return cache->userData.HintSkillNumber() == 2; });
  Pump([&] { return cache->userData.HintSkillNumber() == 1; });  // the slow answer arrives and applies last
  // The late record holds levels 1 to 3, and the phone's 4 to 8 are added behind them, so nothing
  // is lost although the older answer is applied last.
  EXPECT_EQ(cache->userData.IdLevelsComplete(), Ints(Ids(1, 8))) << "the later answer kept the levels won since";
  EXPECT_EQ(cache->userData.StarNumber(), 8);
}

// Run with REST alone, because these tests use `server` directly and it is null for the embedded
// database.
INSTANTIATE_TEST_SUITE_P(Rest, ProfileSyncRestTest, ::testing::Values(EBackend::REST));

}  // namespace
