/*
 * Tests the ad, sign-in and social network managers, mainly when and how often they report a
 * result. A call must return before its callback runs, and the result is due after the next Frame.
 * Ad events pass through TrackingLog to the analytics file and are counted in the helper's
 * userJourneySum. Sign-in is steered by a setting, and its effect on scores is read from the local
 * game services.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/services/local_game_services.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings.h"
#include "services/ads_manager.h"
#include "services/facebook_manager.h"
#include "services/google_play_game_manager.h"
#include "services/services_fixture.h"
#include "services/tracking_helper.h"
#include "services/tracking_log.h"

namespace {

class AdsAndSignInTest : public vntest::ServicesTest {
 protected:
  TrackingHelper* helper = nullptr;
  // The helper is added before the sender, so its record is loaded by the time TrackingLog looks
  // for it. Until this is called, helper is null.
  void CreateTracking() {
    vn::GameObject* object = scene.CreateObject("TrackingLog");
    helper = object->AddComponent<TrackingHelper>();
    object->AddComponent<TrackingLog>();
  }
};

TEST_F(AdsAndSignInTest, ARewardedVideoWithoutAnAdNetworkRunsOnlyItsErrorActionOnALaterFrame) {
  CreateTracking();
  AdsManager* ads = Make<AdsManager>("AdsManager");
  Frame();
  // Records which actions ran, in order and with repeats, so an extra or second callback shows up
  // as well as a missing one.
  std::vector<std::string> ran;
  ads->ShowRewardedVideo([&] { ran.push_back("reward"); }, [&] { ran.push_back("error"); },
                         [&] { ran.push_back("no reward"); }, "SkillSkip_END_GAME", "12", "END GAME SCREEN");
  EXPECT_TRUE(ran.empty()) << "the result came inside the call";
  Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"error"});
  // This wait has two uses: it would expose a late second result, and it lets TrackingLog get
  // through its start-up of about a second, after which the held events reach the file.
  RunFor(1.5);
  EXPECT_EQ(ran, std::vector<std::string>{"error"}) << "a second result, or a reward nobody watched";

  // One failed show leaves four events: the request to show, the failure under the rewarded and
  // the interstitial name, and a request for another video. The failure is at index 1, which the
  // parameter checks below rely on.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"ads_rewardedvideo04_request_show", "ads_rewardedvideo06_show_failed",
                                                    "ads_interstitial06_show_failed", "ads_rewardedvideo00_request"}));
  const nlohmann::json failed = Events()[1]["parameters"];
  EXPECT_EQ(failed["ad_reward"], "SkillSkip_END_GAME");
  EXPECT_EQ(failed["game_level"], "12");
  EXPECT_EQ(failed["game_progression"], "END GAME SCREEN");
  EXPECT_EQ(failed["description"], "not_available");
  const UserJourneySum& journey = helper->userJourneySum;
  EXPECT_EQ(journey.ads_rewardedvideo_show_failed, 1);
  EXPECT_EQ(journey.ads_interstitial_show_failed, 1);
  EXPECT_EQ(journey.ads_rewardedvideo_request, 1);
}

TEST_F(AdsAndSignInTest, AbsentAdActionsAreSkipped) {
  // No tracking objects are created here, so the failed show must also get by without them.
  AdsManager* ads = Make<AdsManager>("AdsManager");
  vn::LogCapture log;
  ads->ShowRewardedVideo({}, {}, {}, "none", "none", "none");
  RunFor(0.1);
  EXPECT_EQ(log.Count(vn::LogLevel::Error), 0) << "an empty action was called";
}

struct SignInCase {
  const char* setting;
  bool succeeds;
  const char* why;
};

TEST_F(AdsAndSignInTest, SignInSucceedsOrFailsByTheSettingOnALaterFrameAndOnlyASignedInPlayerPostsScores) {
  const SignInCase cases[] = {
      {"true", true, "the local account signs in"},
      {"false", false, "a refused sign-in reports false and leaves no player id"},
  };
  for (const SignInCase& c : cases) {
    SCOPED_TRACE(c.why);
    vn::Settings::Instance().SetOverride("LOCAL_GAME_SERVICES_SIGN_IN", c.setting);
    // Removes the score posted in the previous round; otherwise the refused sign-in could find the
    // 37 left by the successful one.
    std::filesystem::remove(Path("LocalLeaderboard.json"));
    vn::LogCapture log;
    GooglePlayGameManager* games = Make<GooglePlayGameManager>("GooglePlayGameManager");
    std::vector<bool> results;
    games->Activate([&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty()) << "the result came inside the call";
    // Between the call and the next frame the manager is busy but not done. Both flags flip when
    // the result arrives, for a refusal too, so DoneInit means finished, not signed in.
    EXPECT_TRUE(games->mAuthenticating);
    EXPECT_FALSE(games->DoneInit);
    Frame();
    EXPECT_EQ(results, std::vector<bool>{c.succeeds});
    EXPECT_FALSE(games->mAuthenticating);
    EXPECT_TRUE(games->DoneInit);
    EXPECT_EQ(games->isAuthenticated, c.succeeds);
    EXPECT_EQ(games->AuthenticatFirst, c.succeeds);
    EXPECT_EQ(games->userID.empty(), !c.succeeds);
    EXPECT_EQ(log.Contains("Authenticate - false : "), !c.succeeds);

    // The score is posted in both rounds, but it's stored just for the signed-in player.
    // StoredScore gives -1 where no score is found.
    games->PostLeaderboard(37);
    Frame();
    // The cast isn't checked at run time: it's valid only while the manager uses the local
    // services, as it does in this test.
    auto* local = static_cast<vn::LocalGameServices*>(games->Services());
    EXPECT_EQ(local->StoredScore(vn::Settings::Instance().GetString("LEADERBOARD_ID"), games->userID),
              c.succeeds ? 37 : -1);
    EXPECT_EQ(log.Contains("Leaderboard post : True"), c.succeeds);
    scene.DestroyImmediate(games->gameObject());
  }
}

TEST_F(AdsAndSignInTest, ASignInClearedForAReInitSignsInAgainWithTheSameId) {
  GooglePlayGameManager* games = Make<GooglePlayGameManager>("GooglePlayGameManager");
  games->Activate({});
  Frame();
  const std::string id = games->userID;
  // Puts the four flags back to where they were before the first sign-in, so Activate has to go
  // through the whole sign-in again.
  games->isAuthenticated = games->AuthenticatFirst = games->mAuthenticating = games->DoneInit = false;
  // Empty until the callback runs, which keeps "not called" apart from "called with false".
  std::optional<bool> again;
  games->Activate([&](bool ok) { again = ok; });
  Frame();
  EXPECT_EQ(again, std::optional<bool>(true));
  EXPECT_EQ(games->userID, id);
}

TEST_F(AdsAndSignInTest, TheSocialNetworkFinishesItsStartUpOnALaterFrameWithNobodyLoggedIn) {
  // Creating the component is enough to begin its start-up; no further call is made, and DoneInit
  // turns true within the next frame.
  FacebookManager* social = Make<FacebookManager>("FacebookManager");
  EXPECT_FALSE(social->DoneInit);
  Frame();
  EXPECT_TRUE(social->DoneInit);
  EXPECT_FALSE(social->isLogin());
  EXPECT_TRUE(social->UserID.empty());
}

}  // namespace
