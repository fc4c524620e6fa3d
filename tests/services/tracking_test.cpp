/*
 * Follows analytics events from TrackingLog to AnalyticsEvents.jsonl, and the play counters of
 * TrackingHelper to TrackingUserJourney.data. Events sent during the start-up of about a second
 * wait in a queue, which is then written out in order, or dropped if the configured address isn't
 * served. The helper reads its record as it is created, adds the running time, and writes the
 * record on a pause. Both components sit on one scene object, which the journey test rebuilds for
 * each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings.h"
#include "services/services_fixture.h"
#include "services/tracking_helper.h"
#include "services/tracking_log.h"
#include "services/user_journey_sum.h"

namespace {

class TrackingTest : public vntest::ServicesTest {
 protected:
  TrackingLog* log = nullptr;
  TrackingHelper* helper = nullptr;

  // The helper first, so that it has loaded its record when the sender finds it.
  void Create() {
    vn::GameObject* object = scene.CreateObject("TrackingLog");
    helper = object->AddComponent<TrackingHelper>();
    log = object->AddComponent<TrackingLog>();
  }
  std::string Journey() const {
    std::string text;
    vn::AtomicFile::ReadFile(Path("TrackingUserJourney.data"), text);
    return text;
  }
};

TEST_F(TrackingTest, EventsSentBeforeTheServiceIsReadyAreHeldThenLoggedInOrderWithTheSessionParameters) {
  Create();
  // The parameters are one flat list of alternating keys and values. In the next call "odd" is a
  // key without a value, so that event keeps just k.
  log->SendEventWithSessionInfo("ux_screenflow", {"screen_action", "scr_main_menu_shop_click"});
  log->SendEvent("plain", {"k", "v", "odd"});  // needs no session data, but must not overtake the first
  log->SendEventWithSessionInfo("gameplay_stage00_start", {"gameplay_level_sort", "7"});
  // 0.9 seconds ends before the session data are ready, and the further 0.3 goes past that point,
  // so the two checks stand on either side of the release.
  RunFor(0.9);
  EXPECT_TRUE(Events().empty()) << "sent before the session data were ready";
  EXPECT_EQ(log->PendingEvents(), 3u);

  RunFor(0.3);
  ASSERT_EQ(EventNames(), (std::vector<std::string>{"ux_screenflow", "plain", "gameplay_stage00_start"}));
  // Keeps the parsed events in a variable, because first refers into it and must stay valid for
  // the checks below.
  const auto events = Events();
  const nlohmann::json& first = events[0]["parameters"];
  EXPECT_EQ(first["screen_action"], "scr_main_menu_shop_click");
  EXPECT_EQ(first["session"], "1");
  EXPECT_EQ(first["game_screen"], "loading");
  EXPECT_EQ(first["game_time"].get<std::string>().size(), 2u);
  // Session values are sent as text, even numbers, so the time is converted first. Either second
  // is accepted, since the release comes close to the change from 0 to 1.
  const int sessionTime = std::stoi(first["session_time"].get<std::string>());
  EXPECT_TRUE(sessionTime == 0 || sessionTime == 1) << "sent about a second into the run";
  EXPECT_EQ(events[1]["parameters"], (nlohmann::json{{"k", "v"}})) << "no session parameters, odd entry left out";
  EXPECT_EQ(events[0]["user"], vn::Device::UniqueId());

  // Once ready, an event goes out in the call.
  log->OnChangeGameScreen(GameScreen::action_phase);
  // No frame runs between this call and the check, so the event must be written directly. Its own
  // list is empty; game_screen comes from the session data and shows the screen set just before.
  log->SendEventWithSessionInfo("late", {});
  EXPECT_EQ(EventNames().back(), "late");
  EXPECT_EQ(Events().back()["parameters"]["game_screen"], "action_phase");
}

TEST_F(TrackingTest, WithoutAServedAnalyticsAddressEventsAreDroppedOnceTheCheckEnds) {
  // Set before Create, because the address is judged during creation: the message is expected
  // before any frame has run.
  vn::Settings::Instance().SetOverride("ANALYTICS_URL", "https://analytics.example/collect");
  vn::LogCapture capture;
  Create();
  EXPECT_TRUE(capture.Contains("not served by this build"));
  // Sent while the check is still running, so it's queued first. When the check ends without a
  // usable service, the queue must be emptied and no file written.
  log->SendEventWithSessionInfo("ux_screenflow", {"screen_action", "x"});
  RunFor(1.2);
  EXPECT_TRUE(log->DoneInit);
  EXPECT_FALSE(log->analyticsReady);
  EXPECT_EQ(log->PendingEvents(), 0u) << "held for ever instead of dropped";
  EXPECT_FALSE(vn::AtomicFile::Exists(Path("AnalyticsEvents.jsonl")));
}

struct JourneyFileCase {
  const char* content;  // null: no file
  bool setAside;
  int expectedStart;
  const char* why;
};

TEST_F(TrackingTest, TheUserJourneyIsCreatedContinuedOrSetAsideWhereItEnters) {
  const JourneyFileCase cases[] = {
      {nullptr, false, 0, "first run: a record of zeros is written"},
      {R"({"version":0,"gameplay_stage_start":4,"session_time_sum":10.5})", false, 4, "same version: counts go on"},
      {R"({"version":0,"gameplay_stage_start":)", true, 0, "half a record: kept aside, a new one written"},
      {R"({"version":0,"gameplay_stage_start":"4"})", true, 0, "a counter of the wrong kind"},
      {R"({"version":3,"gameplay_stage_start":4})", true, 0, "another version: kept aside, not overwritten"},
  };
  // Files set aside in earlier rounds stay in the folder, so each round checks the growth, 0 or 1,
  // and not the total.
  size_t asideBefore = 0;
  for (const JourneyFileCase& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(Path("TrackingUserJourney.data"));
    if (c.content) vn::AtomicFile::WriteAtomic(Path("TrackingUserJourney.data"), std::string(c.content) + "\n");
    Create();
    // No frame has run since Create, so the record must be loaded or replaced while the component
    // is being added.
    EXPECT_EQ(helper->userJourneySum.gameplay_stage_start, c.expectedStart);
    EXPECT_EQ(SetAside().size(), asideBefore + (c.setAside ? 1 : 0));
    asideBefore = SetAside().size();
    EXPECT_EQ(UserJourneySum::FromJson(Journey()), helper->userJourneySum) << "the file holds the record in use";

    // The run's time counts from the first frame, and a pause writes it.
    const float before = helper->userJourneySum.session_time_sum;
    RunFor(0.5);
    helper->OnApplicationPause(true);
    EXPECT_NEAR(UserJourneySum::FromJson(Journey()).session_time_sum, before + 0.5f, 1e-3);
    // Removes the helper and the sender together, so the next Create reads the next case's file
    // into new components.
    scene.DestroyImmediate(helper->gameObject());
  }
}

}  // namespace
