/*
 * Checks particle systems, trails and lines by the numbers they hold after a known stretch of
 * time. Time comes in three ways: Simulate steps one particle system directly, Frame and RunFor
 * drive the whole loop, and Record hands a trail an explicit clock. With the frame loop, a
 * particle system advances only if AppendDraw has shown it on screen, so those tests draw before
 * each frame.
 */
#include <gtest/gtest.h>

#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "support/engine_fixture.h"

namespace {

class EffectsTest : public vntest::EngineTest {};

TEST_F(EffectsTest, ParticlesAreDeterministicLiveTheirLifetimeAndStopEmitting) {
  auto make = [&](uint32_t seed) {
    auto* ps = scene.CreateObject("fx")->AddComponent<vn::ParticleSystem>();
    ps->seed = seed;
    ps->rateOverTime = 10;
    ps->startLifetime = 0.5f;
    return ps;
  };
  vn::ParticleSystem* a = make(7);
  vn::ParticleSystem* b = make(7);
  // 30 steps of 0.05 s make 1.5 s, three lifetimes, so the count has settled by the time it is
  // compared.
  for (int i = 0; i < 30; ++i) {
    a->Simulate(0.05f);
    b->Simulate(0.05f);
  }
  ASSERT_EQ(a->particleCount(), b->particleCount());
  // 10 per second living 0.5 s: five alive in steady state.
  EXPECT_NEAR(a->particleCount(), 5, 1);
  for (int i = 0; i < a->particleCount(); ++i)
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position) << "same seed, same particles";

  a->startLifetime = 1.0f;  // new particles live longer; the old ones keep theirs
  // 2 s is twice the new lifetime, so the particles with the old one are gone and 10 per second *
  // 1 s leaves about ten.
  for (int i = 0; i < 40; ++i) a->Simulate(0.05f);
  EXPECT_NEAR(a->particleCount(), 10, 1);
  a->Stop();
  // After 0.99 s without emission only a particle born at the very end can be left; the next 0.1 s
  // passes the full lifetime for that one too.
  a->Simulate(0.99f);
  EXPECT_LE(a->particleCount(), 1);
  a->Simulate(0.1f);
  EXPECT_EQ(a->particleCount(), 0);

  a->maxParticles = 3;
  // Emit still works on a stopped system, and a burst of 10 is cut to the limit of 3.
  a->Emit(10);
  EXPECT_EQ(a->particleCount(), 3);
}

TEST_F(EffectsTest, ParticlesStepWithTheFrameLoopOnlyWhileDrawnOnScreen) {
  auto* ps = scene.CreateObject("fx")->AddComponent<vn::ParticleSystem>();
  ps->rateOverTime = 60;
  ps->startLifetime = 10;
  RunFor(0.5);
  EXPECT_EQ(ps->particleCount(), 0) << "nothing draws it (headless): nothing simulated";
  vn::DrawList list;
  // Another 30 frames of 1/60 s. With the half second before, that is 1 s at 60 per second, and a
  // lifetime of 10 s lets none die meanwhile.
  for (int i = 0; i < 30; ++i) {
    list.Clear();
    ps->AppendDraw(list);
    Frame(1.0 / 60);
  }
  EXPECT_NEAR(ps->particleCount(), 60, 2) << "the unseen half second replayed, then half a second stepped";
  list.Clear();
  ps->AppendDraw(list);
  // One command per living particle.
  EXPECT_EQ(list.Size(), static_cast<size_t>(ps->particleCount()));

  // Far off the screen: drawing it draws nothing and does not count as seen.
  ps->transform().SetPosition({5000, 5000, 0});
  const int before = ps->particleCount();
  for (int i = 0; i < 10; ++i) {
    list.Clear();
    ps->AppendDraw(list);
    Frame(1.0 / 60);
  }
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(ps->particleCount(), before);
}

TEST_F(EffectsTest, AParticleEmitterUnseenForLongerThanALifetimeRestartsAsIfItHadGoneOn) {
  auto make = [&] {
    auto* ps = scene.CreateObject("fx")->AddComponent<vn::ParticleSystem>();
    ps->rateOverTime = 30;
    ps->startLifetime = 0.5f;
    return ps;
  };
  vn::ParticleSystem* watched = make();
  vn::ParticleSystem* unseen = make();
  vn::DrawList list;
  for (int i = 0; i < 180; ++i) {
    watched->AppendDraw(list);
    // Seen for the first time in the last of 180 frames, after almost 3 s, which is several
    // lifetimes of 0.5 s.
    if (i == 179) unseen->AppendDraw(list);
    Frame(1.0 / 60);
  }
  // 30 a second living half a second: both hold about 15 (the unseen one from its replay alone).
  EXPECT_NEAR(watched->particleCount(), 15, 2);
  EXPECT_NEAR(unseen->particleCount(), watched->particleCount(), 2);
  // A replay that merely piled up all the missed emission would leave particles older than their
  // lifetime.
  for (const auto& p : unseen->particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(EffectsTest, TrailKeepsOnlyTheLastSecondsAndRestartsWhenReenabled) {
  auto* go = scene.CreateObject("beat");
  auto* trail = go->AddComponent<vn::TrailRenderer>();
  trail->time = 0.1f;
  for (int i = 0; i < 20; ++i) {
    go->transform.SetLocalPosition({0.1f * i, 0, 0});
    trail->Record(i * 0.01);
  }
  // The last record is at 0.19 s, so steps 9 to 19 remain, the one about 0.1 s old included: 11
  // points.
  EXPECT_EQ(trail->PointCount(), 11u) << "points recorded in the last 0.1 s";
  go->transform.SetLocalPosition({5, 0, 0});
  trail->emitting = false;
  trail->Record(0.5);
  EXPECT_EQ(trail->PointCount(), 0u) << "aged out, and nothing new while not emitting";
  trail->emitting = true;
  // Records with emission back on, so that there is something for the disable and enable to drop.
  trail->Record(0.6);
  trail->SetEnabled(false);
  trail->SetEnabled(true);
  EXPECT_EQ(trail->PointCount(), 0u);
  // Points stay oldest first however often they aged out and the store grew meanwhile.
  for (int i = 0; i < 60; ++i) {
    // Up to here the short window has been dropping points from the front; at step 20 it widens
    // before the record, so from then on nothing ages out and the store has to grow.
    if (i == 20) trail->time = 10;
    go->transform.SetLocalPosition({0.1f * i, 0, 0});
    trail->Record(1 + i * 0.01);
  }
  vn::DrawList list;
  trail->AppendDraw(list);
  // Steps 9 to 19 survived the short window and 20 to 59 were all kept, which makes 51 points,
  // with step 9 first.
  ASSERT_EQ(list.points.size(), 51u);
  for (size_t i = 0; i < list.points.size(); ++i) EXPECT_FLOAT_EQ(list.points[i].x, 0.1f * static_cast<float>(i + 9));
}

TEST_F(EffectsTest, LinePositionCountGrowsWithTheLastPointAndIgnoresBadIndices) {
  auto* line = scene.CreateObject("line")->AddComponent<vn::LineRenderer>();
  line->SetPositionCount(1);
  line->SetPosition(0, {1, 2, 0});
  line->SetPositionCount(3);
  // The added points take the value of the last existing one, not zero.
  EXPECT_EQ(line->GetPosition(2), (vn::Vec3{1, 2, 0}));
  line->SetPosition(5, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line->positionCount(), 3);
  // Reading outside the range gives a default vector, and the two writes above neither grew the
  // line nor failed.
  EXPECT_EQ(line->GetPosition(5), vn::Vec3{});
  // A negative count is treated as zero.
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
