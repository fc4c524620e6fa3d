#include <benchmark/benchmark.h>

#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tweens.h"

namespace {

// One tween pass with 1,000 running tweens: local moves of 1,000 objects, yoyo forever, with an update
// callback each, as the beats and popups of a busy screen would have.
void BM_TweenPassWith1000Tweens(benchmark::State& state) {
  vn::Scene scene;
  vn::FrameLoop loop(scene);
  vn::TweenEngine engine(loop);
  vn::Tweens tweens(&engine);
  int updates = 0;
  for (int i = 0; i < 1000; ++i) {
    vn::GameObject* go = scene.CreateObject("o");
    tweens.LocalMove(go, {static_cast<float>(i % 7), 2, 0}, 0.5f + 0.001f * static_cast<float>(i))
        .SetEase(i % 2 ? vn::Ease::OutCubic : vn::Ease::InOutSine)
        .SetLoops(-1, vn::LoopType::Yoyo)
        .OnUpdate([&updates] { ++updates; });
  }
  loop.Advance(1.0 / 60.0);  // every tween has started
  for (auto _ : state) engine.Update();
  benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_TweenPassWith1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
