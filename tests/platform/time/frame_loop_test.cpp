/*
 * Checks which phases a frame runs, in what order and how often. A probe behaviour writes a word
 * to a shared list in each of its callbacks, and hooks added to the loop write theirs between
 * them, so the list reads as the order of the frame. The other tests count fixed steps, post work
 * from a second thread and change the hooks while a phase is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/field_table.h"
#include "support/engine_fixture.h"

namespace {

// Global because AddComponent makes the probe without arguments; while it is null the probe notes
// nothing.
std::vector<std::string>* gOrder = nullptr;

class PhaseProbe : public vn::Behaviour {
  VN_COMPONENT(PhaseProbe, vn::Behaviour)
  int fixedSteps = 0;
  void Note(const std::string& s) {
    if (gOrder) gOrder->push_back(s);
  }
  void Start() override { StartCoroutine(EveryPhase()); }
  void FixedUpdate() override {
    ++fixedSteps;
    Note("fixed");
  }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  // Start begins the routine, which stops at once at NextFrame, so its first note comes one frame
  // later. It never returns by itself.
  vn::Routine EveryPhase() {
    for (;;) {
      co_await vn::NextFrame();
      Note("routine");
      co_await vn::EndOfFrame();
      Note("endOfFrame");
    }
  }
  void OnDestroy() override { Note("destroyed"); }
};
void PhaseProbe::Reflect(vn::FieldTable<PhaseProbe>&) {}
VN_DEFINE_COMPONENT(PhaseProbe)

class FrameLoopTest : public vntest::EngineTest {
 protected:
  std::vector<std::string> order;
  void SetUp() override { gOrder = &order; }
  // The list belongs to this fixture and is gone before the members of its base class, so a probe
  // destroyed later must not find a pointer to it.
  void TearDown() override { gOrder = nullptr; }
};

TEST_F(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
  auto* probe = scene.CreateObject("p")->AddComponent<PhaseProbe>();
  loop.AddHook(vn::FrameLoop::Phase::AfterFixedUpdate, [&] { order.push_back("physics"); });
  loop.AddHook(vn::FrameLoop::Phase::Tweens, [&] { order.push_back("tweens"); });
  loop.AddHook(vn::FrameLoop::Phase::Render, [&] { order.push_back("render"); });
  Frame(0.0186639);  // start frame: the routine begins and waits for the next frame
  order.clear();
  // The destruction is deferred: the probe still goes through every phase of the next frame, and
  // OnDestroy comes after the end of frame but before rendering.
  scene.Destroy(probe->gameObject());
  // Exactly one fixed step long, so "fixed" and the hook after it appear once each.
  Frame(0.0186639);
  std::vector<std::string> expected = {"fixed", "physics", "update", "routine", "tweens", "late", "endOfFrame",
                                       "destroyed", "render"};
  EXPECT_EQ(order, expected);
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTimeAndLongFramesAreCut) {
  auto* probe = scene.CreateObject("p")->AddComponent<PhaseProbe>();
  gOrder = nullptr;
  struct Case {
    double frame;
    float scale;
    int steps;
    const char* why;
  };
  const Case cases[] = {
      {0.0186639 * 10, 1.0f, 10, "ten steps fit exactly"},
      {0.0186639 * 10, 0.5f, 5, "half time scale halves the steps"},
      {0.0186639 * 10, 0.0f, 0, "paused game time runs no steps"},
      {5.0, 1.0f, 17, "a five-second stall is cut to a third of a second"},
  };
  // The stall is cut to 0.3333 s, and 0.3333 / 0.0186639 = 17.86, so 17 whole steps run instead of
  // the 267 that five seconds hold.
  for (const Case& c : cases) {
    loop.time().timeScale = c.scale;
    int before = probe->fixedSteps;
    Frame(c.frame);
    EXPECT_EQ(probe->fixedSteps - before, c.steps) << c.why;
  }
}

TEST_F(FrameLoopTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
  int ran = 0;
  std::thread worker([&] { loop.mainThread().Post([&] { ++ran; }); });
  // Once joined, the work is certainly posted, so a count of 0 shows that posting does not run it.
  // The second frame shows that it runs only once.
  worker.join();
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, 1);
  Frame();
  EXPECT_EQ(ran, 1);
}

TEST_F(FrameLoopTest, AHookThatRemovesItselfLeavesTheOthersOfItsPhaseRunning) {
  std::vector<std::string> ran;
  int first = 0;
  // The hook captures the variable by reference because its id is known only after AddHook
  // returns; it does not run before the first Frame.
  first = loop.AddHook(vn::FrameLoop::Phase::Tweens, [&] {
    ran.push_back("first");
    loop.RemoveHook(first);
    // The lambda still uses its captures after removing itself, so the loop must keep it alive
    // until it returns. The hook added here runs in the same phase of the same frame, after
    // "second".
    loop.AddHook(vn::FrameLoop::Phase::Tweens, [&] { ran.push_back("added"); });
  });
  loop.AddHook(vn::FrameLoop::Phase::Tweens, [&] { ran.push_back("second"); });
  loop.AddHook(vn::FrameLoop::Phase::Render, [&] { ran.push_back("render"); });
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "added", "render"}));
  ran.clear();
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "added", "render"}));
}

}  // namespace
