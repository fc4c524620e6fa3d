/*
 * Drives a physics world and checks trigger contacts, overlap bookkeeping, body motion and debug
 * drawing. Most tests place objects by hand and call Step directly; a few let the frame loop do
 * the stepping instead. A contact goes from the world to OnTriggerEnter2D on the behaviours of
 * both objects, where a recorder appends a line to a vector that the fixture publishes through a
 * global. The fixture sets that pointer before a test and clears it afterwards, so recorders alive
 * during teardown write nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/debug_draw.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/field_table.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/spline_curve.h"
#include "support/engine_fixture.h"

namespace {

// Null outside a running fixture test; recorders check it before writing.
std::vector<std::string>* gContacts = nullptr;

/// Records "receiver<-other" for every trigger contact it is told about.
class ContactRecorder : public vn::Behaviour {
  VN_COMPONENT(ContactRecorder, vn::Behaviour)
  std::function<void(vn::Collider2D*)> onContact;
  // The entry is stored before onContact runs, so it remains even if the callback throws or
  // destroys an object.
  void OnTriggerEnter2D(vn::Collider2D* other) override {
    if (gContacts) gContacts->push_back(name() + "<-" + other->name());
    if (onContact) onContact(other);
  }
};
void ContactRecorder::Reflect(vn::FieldTable<ContactRecorder>&) {}
VN_DEFINE_COMPONENT(ContactRecorder)

class Physics2DTest : public vntest::EngineTest {
 protected:
  // Built on the base fixture's loop. As a member of the derived class it is destroyed before that
  // loop.
  vn::Physics2D world{loop};
  std::vector<std::string> contacts;
  const float dt = 0.02f;

  void SetUp() override { gContacts = &contacts; }
  void TearDown() override { gContacts = nullptr; }

  // A circle on the x axis with a recorder; it is a trigger unless told otherwise.
  vn::GameObject* Beat(const std::string& beatName, float x, bool trigger = true) {
    vn::GameObject* go = scene.CreateObject(beatName);
    go->transform.SetLocalPosition({x, 0, 0});
    go->AddComponent<vn::CircleCollider2D>()->isTrigger = trigger;
    go->AddComponent<ContactRecorder>();
    return go;
  }
  /// Steps the world once per x position of `mover`.
  void Script(vn::GameObject* mover, const std::vector<float>& xs) {
    for (float x : xs) {
      // Replaces x alone, so a height set by the test is kept along the path.
      mover->transform.SetLocalPosition({x, mover->transform.LocalPosition().y, mover->transform.LocalPosition().z});
      world.Step(dt);
    }
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(contacts.begin(), contacts.end(), entry)); }
};

// Each row places a at -3 and b at 0, applies its setup before the first step, then moves a along
// the path and counts how often contact begins.
TEST_F(Physics2DTest, BeginContactCountsThroughScriptedRuns) {
  // At -1 the circles just touch, which is no overlap; contact begins at -0.5 and lasts to 0.5.
  const std::vector<float> through = {-3, -2, -1, -0.5f, 0, 0.5f, 1, 2, 3};  // radius 0.5 each: overlap |x| < 1
  // Overlaps at -0.5 and 0, parts at 3, then overlaps again at 0.5 and 0: two begins.
  const std::vector<float> twice = {-3, -0.5f, 0, 3, 0.5f, 0, -3};
  struct Case {
    std::function<void(vn::GameObject* a, vn::GameObject* b, vn::Physics2D& w)> setup;
    std::vector<float> path;
    int begins;
    const char* why;
  } cases[] = {
      {[](vn::GameObject*, vn::GameObject*, vn::Physics2D&) {}, through, 1, "a beat through another: one begin, however long they overlap"},
      {[](vn::GameObject* a, vn::GameObject* b, vn::Physics2D& w) { a->layer = 8; b->layer = 9; w.SetLayerCollision(9, 8, false); }, through, 0,
       "masked layers never meet"},
      {[](vn::GameObject* a, vn::GameObject* b, vn::Physics2D& w) { a->layer = 8; b->layer = 8; w.SetLayerCollision(8, 9, false); }, through, 1,
       "masking another pair leaves this one"},
      {[](vn::GameObject*, vn::GameObject* b, vn::Physics2D&) { b->SetActive(false); }, through, 0, "an inactive object takes no part"},
      {[](vn::GameObject*, vn::GameObject* b, vn::Physics2D&) { b->GetComponent<vn::Collider2D>()->SetEnabled(false); }, through, 0,
       "nor does a disabled collider"},
      {[](vn::GameObject* a, vn::GameObject* b, vn::Physics2D&) {
         a->GetComponent<vn::Collider2D>()->isTrigger = false;
         b->GetComponent<vn::Collider2D>()->isTrigger = false;
       },
       through, 0, "two solid colliders report no trigger contact"},
      {[](vn::GameObject* a, vn::GameObject*, vn::Physics2D&) { a->GetComponent<vn::Collider2D>()->isTrigger = false; }, through, 1,
       "one trigger is enough"},
      {[](vn::GameObject*, vn::GameObject*, vn::Physics2D&) {}, twice, 2, "separating and meeting again begins again"},
  };
  for (const Case& c : cases) {
    contacts.clear();
    vn::GameObject* a = Beat("a", -3);
    vn::GameObject* b = Beat("b", 0);
    c.setup(a, b, world);
    Script(a, c.path);
    EXPECT_EQ(Count("a<-b"), c.begins) << c.why;
    EXPECT_EQ(Count("b<-a"), c.begins) << c.why << " (the other side)";
    // Both sides together account for the whole list, so no unexpected entry slipped in.
    EXPECT_EQ(contacts.size(), static_cast<size_t>(2 * c.begins)) << c.why;
    scene.DestroyImmediate(a);
    scene.DestroyImmediate(b);
    // The masks belong to the world, not to the objects, and would otherwise carry over into the
    // next row.
    world.layerCollisions().Reset();
  }
}

TEST_F(Physics2DTest, OverlapsMatchEveryPairTestedAsThingsPassEachOtherAndComeAndGo) {
  // Beats on a line that overtake one another, some switched off and on: the sweep's order is carried
  // from step to step, so it must end up right however much changed.
  std::vector<vn::GameObject*> beats;
  std::vector<vn::CircleCollider2D*> colliders;
  for (int i = 0; i < 12; ++i) {
    beats.push_back(Beat("b" + std::to_string(i), static_cast<float>(i)));
    colliders.push_back(beats.back()->GetComponent<vn::CircleCollider2D>());
    // Two beats overlap when their centres are closer than 0.8, so neighbours one unit apart start
    // out separate.
    colliders.back()->radius = 0.4f;
  }
  // A fixed seed repeats the same sequence on each run. The multiplication wraps, which is well
  // defined for unsigned numbers.
  uint32_t rng = 7;
  auto next = [&rng] {
    rng = rng * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1, exact in a
    // float.
    return static_cast<float>(rng >> 8) / 16777216.0f;
  };
  for (int step = 0; step < 200; ++step) {
    for (size_t i = 0; i < beats.size(); ++i) {
      // beats[3] is a dangling pointer once step 120 has destroyed the object, so it must not be
      // read.
      if (i == 3 && step > 120) continue;  // destroyed
      vn::Vec3 p = beats[i]->transform.LocalPosition();
      // Speeds run from -0.14 to 0.14 per step by index, so beats drift through one another and
      // some stand still.
      p.x += (static_cast<float>(i % 5) - 2) * 0.07f;
      // A jump of 13 carries a beat from one end of the line to the other, the largest change of
      // order a single step can bring.
      if (p.x > 12) p.x -= 13;
      if (p.x < -1) p.x += 13;
      // About one beat in ten is lifted. At 0.7 apart in x and 0.5 in y the distance is 0.86: the
      // x ranges overlap but the circles do not.
      p.y = next() < 0.1f ? 0.5f : 0.0f;
      beats[i]->transform.SetLocalPosition(p);
    }
    size_t pick = static_cast<size_t>(next() * 12);
    // Every seventh step switches one collider: off at multiples of 14, on at the steps between.
    // The pick of 3 is skipped from step 120 on.
    if (step % 7 == 0 && (pick != 3 || step < 120)) colliders[pick]->SetEnabled(step % 14 != 0);
    if (step == 120) scene.DestroyImmediate(beats[3]);
    world.Step(dt);
    // Tests each pair directly, without relying on the sweep's order. The index check comes first,
    // so the destroyed collider is not dereferenced.
    size_t expected = 0;
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j)
        if ((i != 3 && j != 3) || step < 120) expected += world.WouldTouch(*colliders[i], *colliders[j]) ? 1 : 0;
    // Stops at the first step that differs, since later steps build on its state.
    ASSERT_EQ(world.OverlapCount(), expected) << "step " << step;
  }
}

TEST_F(Physics2DTest, CircleAgainstATurnedScaledBox) {
  vn::GameObject* wall = scene.CreateObject("wall");
  // Scaling applies before rotation: the box is stretched to 2 along its own x, and the turn makes
  // that its height.
  wall->transform.SetLocalScale({2, 1, 1});
  wall->transform.SetLocalEulerAngles({0, 0, 90});  // the box is now 1 wide and 2 tall
  wall->AddComponent<vn::BoxCollider2D>()->size = {1, 1};
  wall->AddComponent<ContactRecorder>();
  vn::GameObject* a = Beat("a", -3);
  a->transform.SetLocalPosition({a->transform.LocalPosition().x, 1.3f, a->transform.LocalPosition().z});  // above the unturned box, beside the turned one
  // The first stop shows that no contact is reported while merely near; the next move alone brings
  // the circle over the corner.
  Script(a, {-3, -1.05f});
  EXPECT_EQ(Count("a<-wall"), 0) << "0.63 from the corner (-0.5, 1) with radius 0.5: clear";
  Script(a, {-0.7f});
  EXPECT_EQ(Count("a<-wall"), 1) << "0.36 from it: overlapping; the unturned box (1 high) would be 0.8 away";
}

TEST_F(Physics2DTest, WorldShapesFollowTheHierarchy) {
  vn::GameObject* parent = scene.CreateObject("parent");
  parent->transform.SetLocalPosition({10, 0, 0});
  // A negative x scale mirrors the child, and unequal sizes force a choice for the radius.
  parent->transform.SetLocalScale({-3, 2, 1});
  vn::GameObject* child = scene.CreateObject("child", parent);
  auto* circle = child->AddComponent<vn::CircleCollider2D>();
  circle->radius = 0.5f;
  circle->offset = {1, 0};
  vn::Shape2D s = circle->WorldShape();
  // The larger factor is |-3|, so 0.5 becomes 1.5. The offset of 1 becomes -3, which puts the
  // centre at 10 - 3 = 7.
  EXPECT_NEAR(s.radius, 1.5f, 1e-5f) << "radius times the larger |scale|";
  EXPECT_NEAR(s.center.x, 7, 1e-5f) << "the offset is scaled and mirrored with the object";
}

TEST_F(Physics2DTest, EveryLiveBehaviourOfBothObjectsHearsInRegistrationOrder) {
  vn::GameObject* a = Beat("a", 5);
  vn::GameObject* b = Beat("b", 5.2f);
  auto* second = a->AddComponent<ContactRecorder>();
  auto* off = b->AddComponent<ContactRecorder>();
  off->SetEnabled(false);
  // Throws from the second recorder of a, ahead of b in the order, so b's entry proves that
  // delivery went on.
  second->onContact = [](vn::Collider2D*) { throw std::runtime_error("listener fault"); };
  vn::LogCapture log;
  world.Step(dt);
  EXPECT_EQ(contacts, (std::vector<std::string>{"a<-b", "a<-b", "b<-a"}))
      << "both behaviours of a (a throw is logged and the rest still hear), then b; the disabled one is skipped";
  EXPECT_TRUE(log.Contains("listener fault"));
}

TEST_F(Physics2DTest, ColliderLeavingDropsOutOfThePairSet) {
  vn::GameObject* a = Beat("a", 0);
  vn::GameObject* b = Beat("b", 0.5f);
  world.Step(dt);
  EXPECT_EQ(world.OverlapCount(), 1u);
  // No step runs in between, so the world cannot notice the absence by comparing positions; the
  // pair has to be forgotten on leaving for a second begin to be reported.
  b->SetActive(false);
  b->SetActive(true);  // gone and back between two steps: a new participant
  world.Step(dt);
  EXPECT_EQ(Count("a<-b"), 2);

  scene.Destroy(b);
  Frame();  // the destroy happens at the end of the frame, whose fixed steps still saw b
  // Takes b's old place, so a leftover pair of b would raise the overlap count to 2.
  Beat("c", 0.5f);
  world.Step(dt);
  EXPECT_EQ(world.OverlapCount(), 1u) << "only a with c remain";
  EXPECT_EQ(Count("a<-c"), 1);
  (void)a;
}

TEST_F(Physics2DTest, CallbackThatDestroysTheOtherIsSafe) {
  vn::GameObject* a = Beat("a", 0);
  vn::GameObject* b = Beat("b", 0.5f);
  // Removes the other object while the step is still delivering contacts, so the world must check
  // that a receiver is alive before calling it.
  a->GetComponent<ContactRecorder>()->onContact = [this](vn::Collider2D* other) {
    scene.DestroyImmediate(other->gameObject());
  };
  world.Step(dt);
  EXPECT_EQ(contacts, (std::vector<std::string>{"a<-b"})) << "b is gone before it could hear";
  world.Step(dt);
  EXPECT_EQ(world.OverlapCount(), 0u);
  (void)b;
}

TEST_F(Physics2DTest, ContactsArriveInTheFixedStepBeforeUpdate) {
  Beat("a", 0);
  Beat("b", 0.5f);
  EXPECT_TRUE(contacts.empty());
  // A frame as long as the fixed step makes the world advance without a direct call to Step.
  Frame(loop.time().fixedDeltaTime);
  EXPECT_EQ(contacts.size(), 2u) << "the world steps itself from the frame loop";
  EXPECT_EQ(scene.physics(), &world) << "the scene's objects reach their world through it";
}

// Each push is added before the first step. The second step then shows whether it was consumed:
// from there on only gravity may change the velocity.
TEST_F(Physics2DTest, DynamicBodyFallsAndTakesForces) {
  struct Case {
    vn::RigidbodyType2D type;
    float mass, gravityScale;
    vn::Vec2 push;
    vn::ForceMode2D mode;
    float vyAfterFirst;  // velocity after the first step
    const char* why;
  } cases[] = {
      {vn::RigidbodyType2D::Dynamic, 1, 1, {}, vn::ForceMode2D::Force, -9.81f * 0.02f, "gravity alone"},
      {vn::RigidbodyType2D::Dynamic, 2, 1, {0, -300}, vn::ForceMode2D::Force, -9.81f * 0.02f - 150 * 0.02f,
       "a force of 300 down spread over one step, mass 2"},
      {vn::RigidbodyType2D::Dynamic, 2, 0, {0, -3}, vn::ForceMode2D::Impulse, -1.5f, "an impulse, no gravity"},
      {vn::RigidbodyType2D::Kinematic, 1, 1, {0, -300}, vn::ForceMode2D::Force, 0, "kinematic bodies neither fall nor take forces"},
  };
  for (const Case& c : cases) {
    vn::GameObject* go = scene.CreateObject("body");
    go->transform.SetLocalPosition({1, 5, 2});
    auto* body = go->AddComponent<vn::Rigidbody2D>();
    body->SetBodyType(c.type);
    body->mass = c.mass;
    body->gravityScale = c.gravityScale;
    body->AddForce(c.push, c.mode);
    world.Step(dt);
    EXPECT_NEAR(body->velocity.y, c.vyAfterFirst, 1e-4f) << c.why;
    // The position moves with the velocity already updated in this step, not with the one before
    // it.
    EXPECT_NEAR(go->transform.LocalPosition().y, 5 + c.vyAfterFirst * dt, 1e-5f) << c.why;
    world.Step(dt);
    // Kinematic bodies keep a velocity of 0, so nothing is added for them.
    float g = c.type == vn::RigidbodyType2D::Dynamic ? -9.81f * c.gravityScale : 0;
    EXPECT_NEAR(body->velocity.y, c.vyAfterFirst + g * dt, 1e-4f) << c.why << ": the push is used up";
    // Motion is two-dimensional and must leave the depth alone.
    EXPECT_EQ(go->transform.LocalPosition().z, 2) << c.why;
    scene.DestroyImmediate(go);
  }
}

TEST_F(Physics2DTest, FallAfterTheFrameLoopMatchesTheStepFormula) {
  vn::GameObject* parent = scene.CreateObject("level");
  // The body falls under a raised parent, so the result is checked in world coordinates.
  parent->transform.SetLocalPosition({0, 10, 0});
  vn::GameObject* go = scene.CreateObject("beat", parent);
  go->AddComponent<vn::Rigidbody2D>()->SetBodyType(vn::RigidbodyType2D::Dynamic);
  const float step = loop.time().fixedDeltaTime;
  const int n = 30;
  for (int i = 0; i < n; ++i) Frame(step);
  // Semi-implicit Euler: y = y0 - g dt^2 n (n + 1) / 2.
  float expected = 10 - 9.81f * step * step * n * (n + 1) / 2;
  EXPECT_NEAR(go->transform.Position().y, expected, 1e-3f);
}

}  // namespace

namespace {

/// Keeps what was drawn.
class RecordingDraw : public vn::DebugDraw {
 public:
  // The shapes are kept in drawing order and without colour; the checks below index into them.
  std::vector<std::pair<vn::Vec3, vn::Vec3>> lines;
  std::vector<std::pair<vn::Vec3, float>> circles;
  void Line(vn::Vec3 from, vn::Vec3 to, vn::Color) override { lines.emplace_back(from, to); }
  void Circle(vn::Vec3 center, float radius, vn::Color) override { circles.emplace_back(center, radius); }
};

TEST_F(Physics2DTest, DebugDrawShowsWorldShapesAndCurves) {
  vn::GameObject* a = Beat("a", 2);
  a->transform.SetLocalScale({2, 2, 1});
  vn::GameObject* box = scene.CreateObject("box");
  box->AddComponent<vn::BoxCollider2D>()->size = {2, 4};
  vn::GameObject* line = scene.CreateObject("line");
  line->transform.SetLocalPosition({0, 0, 3});
  line->AddComponent<vn::SplineCurve>()->SetSquare(1);
  auto* math = line->AddComponent<vn::CurveMath>();

  RecordingDraw draw;
  // The world draws colliders: one circle for a and four sides for the box. The curve must not add
  // lines here.
  world.DrawDebug(draw);
  ASSERT_EQ(draw.circles.size(), 1u);
  // The radius of 0.5 is doubled by the object's scale.
  EXPECT_EQ(draw.circles[0].second, 1.0f) << "the world radius";
  ASSERT_EQ(draw.lines.size(), 4u);
  // A size of 2 by 4 has half extents 1 and 2, which makes (1, 2) a corner.
  EXPECT_EQ(draw.lines[0].first, (vn::Vec3{1, 2, 0}));

  // Drops the box's sides so that the next count covers the curve alone.
  draw.lines.clear();
  math->DrawDebug(draw, vn::Color::White());
  ASSERT_EQ(draw.lines.size(), 4u) << "a closed square: four sides, the last back to the start";
  // The square's corner (1, 1) is shifted by the object's z of 3, so the curve too is drawn in
  // world space.
  EXPECT_EQ(draw.lines[3].second, (vn::Vec3{1, 1, 3}));
}

}  // namespace
