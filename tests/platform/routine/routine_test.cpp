/*
 * Steps coroutines frame by frame and checks in which frame, and at which place inside it, they
 * resume, end or are stopped. A test starts a routine on a probe behaviour, advances the fixture's
 * loop with Frame and compares recorded events or counters. A started routine runs at once up to
 * its first wait, so events before the first Frame carry number 0 and a ticker reads one more than
 * the frames run. Routines hold references to locals of the test, which have to stay alive for as
 * long as the routine can be resumed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/routine/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/field_table.h"
#include "support/engine_fixture.h"

namespace {

// A behaviour whose frame callbacks the test fills in.
class RoutineProbe : public vn::Behaviour {
  VN_COMPONENT(RoutineProbe, vn::Behaviour)
  std::function<void()> onUpdate, onLateUpdate, onDestroy;
  // Kept here so that a running routine can stop itself through its probe.
  vn::RoutineId id = 0;
  void Update() override {
    // Calling an empty std::function throws, so callbacks a test leaves unset are skipped.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};
void RoutineProbe::Reflect(vn::FieldTable<RoutineProbe>&) {}
VN_DEFINE_COMPONENT(RoutineProbe)

using Events = std::vector<std::string>;

// The routines below have no owner to ask for the time; the fixture points this at its loop's clock.
const vn::TimeState* clock = nullptr;

// Valid only while a RoutineTest exists; the pointer is null at other times.
uint64_t FrameCount() { return clock->frameCount; }

std::string At(const std::string& what) { return what + "@" + std::to_string(FrameCount()); }

// Has no end of its own, so only a stop or the loss of its owner ends it. It counts before it
// waits: three frames after the start make four ticks.
vn::Routine Ticker(int& ticks) {
  for (;;) {
    ++ticks;
    co_await vn::NextFrame();
  }
}

class RoutineTest : public vntest::EngineTest {
 protected:
  RoutineTest() { clock = &loop.time(); }
  // Runs before the base fixture is torn down, so the pointer is reset while the loop still
  // exists.
  ~RoutineTest() override { clock = nullptr; }
  RoutineProbe* Probe(const char* name = "probe") { return scene.CreateObject(name)->AddComponent<RoutineProbe>(); }
};

// The plain parameters are copied into the coroutine and survive the wait; wokeAt is a reference
// to the caller's variable.
vn::Routine WaitThenMark(bool realtime, float seconds, uint64_t& wokeAt) {
  if (realtime) {
    co_await vn::WaitForSecondsRealtime(seconds);
  } else {
    co_await vn::WaitForSeconds(seconds);
  }
  wokeAt = FrameCount();
}

TEST_F(RoutineTest, WaitForSecondsWakesOnTheFirstFrameItsClockIsDue) {
  struct Case {
    bool realtime;
    float seconds;
    float timeScale;
    uint64_t frame;  // frames of 0.1 s
    const char* why;
  };
  const Case cases[] = {
      {false, 0.5f, 1, 5, "scaled time at normal speed"},
      {false, 0.5f, 0.5f, 10, "scaled time at half speed takes twice the frames"},
      {true, 0.5f, 0.5f, 5, "real time ignores the time scale"},
      {true, 0.5f, 0, 5, "real time runs while the game is paused"},
      {false, 0, 1, 1, "a zero wait resumes in the next routine pass"},
  };
  for (const Case& c : cases) {
    loop.time().timeScale = c.timeScale;
    RoutineProbe* probe = Probe();
    uint64_t wokeAt = 0;
    // One loop serves all rows and its frame number runs on, so waking is measured from here. The
    // first row wakes in frame 5; the second starts there and wakes in frame 15, a difference of
    // 10.
    uint64_t start = loop.time().frameCount;
    probe->StartCoroutine(WaitThenMark(c.realtime, c.seconds, wokeAt));
    // Zero can mean "not woken yet" because even a zero wait resumes in frame 1 or later. Twelve
    // frames cover the longest row: at half speed a frame adds 0.05 s, so 0.5 s takes ten.
    for (int i = 0; i < 12 && wokeAt == 0; ++i) Frame(0.1);
    EXPECT_EQ(wokeAt - start, c.frame) << c.why;
  }
}

vn::Routine FrameSteps(Events& events) {
  events.push_back(At("start"));
  // Reached from Update, this wait ends in the same frame, after LateUpdate.
  co_await vn::EndOfFrame();
  events.push_back(At("endOfFrame"));
  // Resumes between Update and LateUpdate of the following frame.
  co_await vn::NextFrame();
  events.push_back(At("nextFrame"));
  co_await vn::EndOfFrame();
  events.push_back(At("endOfFrame"));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameRunAtTheirPlaceInTheFrame) {
  Events events;
  RoutineProbe* probe = Probe();
  RoutineProbe* doomed = Probe("doomed");
  doomed->onDestroy = [&] { events.push_back(At("OnDestroy")); };
  probe->onUpdate = [&] {
    events.push_back(At("Update"));
    if (loop.time().frameCount == 1) {
      probe->StartCoroutine(FrameSteps(events));
      // Requested during Update, yet OnDestroy is expected last in the frame, after the
      // end-of-frame routines.
      scene.Destroy(doomed->gameObject());
    }
  };
  probe->onLateUpdate = [&] { events.push_back(At("LateUpdate")); };
  Frame();
  Frame();
  const Events expected = {"Update@1",     "start@1",     "LateUpdate@1", "endOfFrame@1", "OnDestroy@1",
                           "Update@2",     "nextFrame@2", "LateUpdate@2", "endOfFrame@2"};
  EXPECT_EQ(events, expected);
}

// The flag has to be a reference; a copy kept in the coroutine would stay false whatever the test
// sets.
vn::Routine AwaitCondition(const bool& flag, int& checks, uint64_t& wokeAt) {
  co_await vn::WaitUntil([&] {
    ++checks;
    return flag;
  });
  wokeAt = FrameCount();
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndWakesWhenTrue) {
  bool flag = false;
  int checks = 0;
  uint64_t wokeAt = 0;
  Probe()->StartCoroutine(AwaitCondition(flag, checks, wokeAt));
  for (int i = 0; i < 3; ++i) Frame();
  flag = true;
  Frame();
  Frame();
  EXPECT_EQ(wokeAt, 4u);
  // Three false checks and one true one. Starting the wait adds no check, and neither does the
  // fifth frame, after the routine has ended.
  EXPECT_EQ(checks, 4);
}

vn::Routine Child(Events& events, bool fail) {
  events.push_back(At("child start"));
  co_await vn::NextFrame();
  // Thrown after a wait, so it surfaces in a routine pass and not inside StartCoroutine.
  if (fail) throw std::runtime_error("child failed");
  events.push_back(At("child middle"));
  co_await vn::NextFrame();
  events.push_back(At("child end"));
}

vn::Routine Parent(Events& events, bool fail) {
  events.push_back(At("parent start"));
  // The child runs at once to its first wait, so both start events fall in frame 0. Parent catches
  // nothing, so an exception from the child ends it here as well.
  co_await Child(events, fail);
  events.push_back(At("parent after child"));
  co_await vn::NextFrame();
  events.push_back(At("parent end"));
}

TEST_F(RoutineTest, ParentResumesInTheStepItsChildFinishes) {
  Events events;
  Probe()->StartCoroutine(Parent(events, false));
  for (int i = 0; i < 4; ++i) Frame();
  const Events expected = {"parent start@0", "child start@0",        "child middle@1",
                           "child end@2",    "parent after child@2", "parent end@3"};
  EXPECT_EQ(events, expected);
}

TEST_F(RoutineTest, ThrowInAChildEndsTheWholeRoutineAndNamesTheOwner) {
  vn::LogCapture log;
  Events events;
  int ticks = 0;
  Probe("fragile")->StartCoroutine(Parent(events, true));
  Probe("steady")->StartCoroutine(Ticker(ticks));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(events, (Events{"parent start@0", "child start@0"}));
  EXPECT_TRUE(log.Contains("fragile.RoutineProbe routine: child failed"));
  // One error for the whole chain, not one for each nested routine.
  EXPECT_EQ(log.Count(vn::LogLevel::Error), 1);
  EXPECT_EQ(ticks, 4) << "the other routine goes on";
  EXPECT_EQ(scene.routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, RoutineEndsWhenItsOwnerGoesAway) {
  struct Case {
    const char* why;
    std::function<void(RoutineProbe&)> remove;
  };
  const Case cases[] = {
      {"object destroyed", [this](RoutineProbe& p) { scene.Destroy(p.gameObject()); }},
      {"component destroyed", [this](RoutineProbe& p) { scene.Destroy(&p); }},
      {"object deactivated (and later reactivated)",
       [](RoutineProbe& p) {
         p.gameObject()->SetActive(false);
         // Reactivating straight away must not bring the routine back.
         p.gameObject()->SetActive(true);
       }},
      {"parent deactivated", [](RoutineProbe& p) { p.gameObject()->parent()->SetActive(false); }},
      {"behaviour disabled, then its object deactivated",
       [](RoutineProbe& p) {
         // The ticks are compared after both steps, so this row covers the pair and not disabling
         // on its own.
         p.SetEnabled(false);
         p.gameObject()->SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    vn::GameObject* parent = scene.CreateObject("parent");
    auto* probe = scene.CreateObject("child", parent)->AddComponent<RoutineProbe>();
    int ticks = 0;
    probe->StartCoroutine(Ticker(ticks));
    Frame();
    c.remove(*probe);
    // Two ticks by now, one at the start and one from the frame. A deferred destroy may allow a
    // third in the next frame; after that the count has to stand still.
    int before = ticks;
    Frame();
    Frame();
    EXPECT_LE(ticks, before + 1) << c.why;  // a deferred destroy still lets this frame's pass run
    int settled = ticks;
    Frame();
    EXPECT_EQ(ticks, settled) << c.why;
    // Some rows leave the parent alive, so it is removed before the next row builds its own.
    scene.DestroyImmediate(parent);
  }
}

vn::Routine StopsItself(RoutineProbe& probe, Events& events) {
  events.push_back(At("first"));
  co_await vn::NextFrame();
  // Has to follow a wait: the first stretch runs inside StartCoroutine, before its result is
  // stored in id.
  probe.StopCoroutine(probe.id);
  events.push_back(At("after stop"));  // runs on to the next wait, like any stop
  co_await vn::NextFrame();
  events.push_back(At("never"));
}

TEST_F(RoutineTest, StopCoroutineFromInsideTheRoutine) {
  Events events;
  RoutineProbe* probe = Probe();
  probe->id = probe->StartCoroutine(StopsItself(*probe, events));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(events, (Events{"first@0", "after stop@1"}));
  EXPECT_FALSE(scene.routines().IsRunning(probe->id));
}

// Ends without waiting, so its entry is finished as soon as it starts.
vn::Routine Instant() { co_return; }

vn::Routine Finishes() { co_await vn::NextFrame(); }

vn::Routine MeddlingCondition(RoutineProbe& probe) {
  co_await vn::WaitUntil([&probe] {
    if (probe.Time().frameCount == 1) probe.StartCoroutine(Instant());  // while another entry is freshly dead
    // Frame 1 returned false, so the condition is asked again and throws here, outside the
    // routine's own body.
    if (probe.Time().frameCount == 2) throw std::runtime_error("bad condition");
    return false;
  });
}

TEST_F(RoutineTest, ConditionsMayStartRoutinesAndAThrowingOneIsLogged) {
  vn::LogCapture log;
  RoutineProbe* probe = Probe("meddler");
  int ticks = 0;
  probe->StartCoroutine(Finishes());  // ends in frame 1's pass, before the condition below runs
  probe->StartCoroutine(MeddlingCondition(*probe));
  // Started last, so it stands behind the finished and the failing entry, where a shift of the
  // list during the pass could make it miss a turn.
  Probe("steady")->StartCoroutine(Ticker(ticks));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(ticks, 4) << "the list was not compacted under the running pass";
  EXPECT_TRUE(log.Contains("meddler.RoutineProbe routine WaitUntil: bad condition"));
  // Only the ticker is left, so a throwing condition ends its routine rather than being asked
  // again.
  EXPECT_EQ(scene.routines().RunningCount(), 1u);
}

}  // namespace
