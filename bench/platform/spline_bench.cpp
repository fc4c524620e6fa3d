#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/scene.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/spline_curve.h"
#include "platform/spline/spline_path.h"
#include "platform/spline/spline_shapes.h"
#include "platform/spline/translate_cursor.h"

namespace {

std::vector<float> Distances(float length) {
  std::vector<float> out(1024);
  uint32_t seed = 12345;
  for (float& d : out) {
    seed = seed * 1664525u + 1013904223u;
    d = length * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  return out;
}

// The call a beat makes every physics step, on the curve alone (local space).
void BM_SplinePositionAtDistance(benchmark::State& state) {
  vn::SplinePath path(vn::SplineShapes::Circle(2), true);
  std::vector<float> ds = Distances(path.Length());
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.PositionAt(ds[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(BM_SplinePositionAtDistance);

// A custom curve with uneven handles, where some table intervals take a Newton step.
void BM_SplinePositionOnUnevenCustomCurve(benchmark::State& state) {
  std::vector<vn::SplinePoint> points = {
      vn::SplinePoint::Auto({0, 0, 0}), vn::SplinePoint::Auto({0.2f, 3, 0}),
      vn::SplinePoint::WithHandles({4, 3, 0}, {0, 0, 0}, {2, -3, 0}), vn::SplinePoint::Auto({4.5f, -1, 0}),
      vn::SplinePoint::Auto({-1, -2, 0})};
  vn::SplineShapes::ResolveHandles(points, true, true);
  vn::SplinePath path(points, true);
  std::vector<float> ds = Distances(path.Length());
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.PositionAt(ds[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(BM_SplinePositionOnUnevenCustomCurve);

// The whole write of a beat's distance: curve, world transform of the line copy, the beat placed.
void BM_CursorSetDistancePlacesABeat(benchmark::State& state) {
  vn::Scene scene;
  vn::GameObject* level = scene.CreateObject("level");
  vn::GameObject* lines = scene.CreateObject("trsMoveLine", level);
  vn::GameObject* line = scene.CreateObject("line", lines);
  line->transform.SetLocalEulerAngles({0, 0, 30});
  line->AddComponent<vn::SplineCurve>()->SetCircle(2);
  line->AddComponent<vn::CurveMath>();
  auto* cursor = line->AddComponent<vn::TranslateCursor>();
  cursor->Attach(scene.CreateObject("beat", level));
  std::vector<float> ds = Distances(4 * 3.14159265f);
  size_t i = 0;
  for (auto _ : state) {
    cursor->SetDistance(ds[i]);
    i = (i + 1) & 1023;
  }
}
BENCHMARK(BM_CursorSetDistancePlacesABeat);

}  // namespace
