#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace {

// 64 beats as a crowded level has them: eight lines of radius 1.5 in a 3 x 3 grid, eight trigger circles
// on each, under the level object.
struct Board {
  vn::Scene scene;
  vn::FrameLoop loop{scene};
  vn::Physics2D world{loop};
  std::vector<vn::GameObject*> beats;
  std::vector<vn::Vec3> centers;

  Board() {
    vn::GameObject* level = scene.CreateObject("level");
    for (int line = 0; line < 8; ++line) {
      vn::Vec3 c{static_cast<float>(line % 3) * 3.2f - 3.2f, static_cast<float>(line / 3) * 3.2f - 3.2f, 0};
      for (int k = 0; k < 8; ++k) {
        vn::GameObject* beat = scene.CreateObject("beat", level);
        beat->layer = line == 7 ? 8 : 0;
        auto* circle = beat->AddComponent<vn::CircleCollider2D>();
        circle->radius = 0.25f;
        circle->isTrigger = true;
        beat->AddComponent<vn::Rigidbody2D>();
        beats.push_back(beat);
        centers.push_back(c);
      }
    }
    Move(0);
  }
  void Move(float time) {
    for (size_t i = 0; i < beats.size(); ++i) {
      float a = time * (1 + static_cast<float>(i % 3)) + static_cast<float>(i) * 0.785f;
      beats[i]->transform.SetLocalPosition(centers[i] + vn::Vec3{1.5f * std::cos(a), 1.5f * std::sin(a), 0});
    }
  }
};

// Detection alone: nothing moves, so every step finds the same pairs and reports no begin.
void BM_PhysicsStep64TriggerCircles(benchmark::State& state) {
  Board board;
  for (auto _ : state) board.world.Step(0.0186639f);
  state.counters["pairs"] = static_cast<double>(board.world.OverlapCount());
}
BENCHMARK(BM_PhysicsStep64TriggerCircles)->Unit(benchmark::kMicrosecond);

// Beats travelling at different speeds, so pairs begin and end: the step plus moving 64 objects.
void BM_PhysicsStep64MovingTriggerCircles(benchmark::State& state) {
  Board board;
  float t = 0;
  for (auto _ : state) {
    t += 0.0186639f;
    board.Move(t);
    board.world.Step(0.0186639f);
  }
}
BENCHMARK(BM_PhysicsStep64MovingTriggerCircles)->Unit(benchmark::kMicrosecond);

}  // namespace
