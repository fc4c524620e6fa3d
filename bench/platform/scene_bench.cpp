/*
 * Measures two costs of the scene layer with a minimal behaviour that adds one to a float per
 * update: a frame that updates many objects, and cloning an object tree into a scene.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/behaviour.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace {

class Spinner : public vn::Behaviour {
  VN_COMPONENT(Spinner, vn::Behaviour)
  float angle = 0;
  void Update() override { angle += 1.0f; }
};
void Spinner::Reflect(vn::FieldTable<Spinner>& f) { f.Field("angle", &Spinner::angle); }
VN_DEFINE_COMPONENT(Spinner)

// One frame with 10,000 active behaviours.
void BM_FrameWith10kBehaviours(benchmark::State& state) {
  vn::Scene scene;
  vn::FrameLoop loop(scene);
  for (int i = 0; i < 10000; ++i) scene.CreateObject("o")->AddComponent<Spinner>();
  // One untimed frame goes first, so work done only on a behaviour's first frame stays out of the
  // figures.
  loop.Advance(1.0 / 60.0);
  for (auto _ : state) loop.Advance(1.0 / 60.0);
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMillisecond);

// Instantiating a 100-object prefab (10 x 10 with a behaviour on each).
void BM_Instantiate100ObjectPrefab(benchmark::State& state) {
  vn::Scene scene;
  vn::FrameLoop loop(scene);
  auto tmpl = std::make_unique<vn::GameObject>("tmpl");
  for (int i = 0; i < 9; ++i) {
    vn::GameObject* row = tmpl->CreateChild("row");
    for (int k = 0; k < 10; ++k) row->CreateChild("cell")->AddComponent<Spinner>();
  }
  for (int k = 0; k < 9; ++k) tmpl->CreateChild("leaf");
  for (auto _ : state) {
    vn::GameObject* copy = scene.Instantiate(*tmpl);
    state.PauseTiming();
    // Each copy is removed with the clock stopped, so the scene does not grow from one iteration
    // to the next.
    scene.DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate100ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
