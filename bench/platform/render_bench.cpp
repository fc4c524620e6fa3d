#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_list_builder.h"
#include "platform/render/line_renderer.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace {

// A level-sized scene: 500 drawables in a tree, 400 sprites (beats, markers) and 100 lines of 32 points,
// spread over a few sorting orders and depths.
struct RenderScene {
  vn::Scene scene;
  std::shared_ptr<vn::Sprite> sprite;
  RenderScene() {
    auto tex = std::make_shared<vn::Texture>(32, 32);
    tex->Fill(vn::Color{0.9f, 0.6f, 0.3f, 1});
    sprite = vn::Sprite::FromTexture(tex, 100);
    auto* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<vn::Camera>();
    for (int g = 0; g < 10; ++g) {
      vn::GameObject* group = scene.CreateObject("group");
      for (int i = 0; i < 50; ++i) {
        vn::GameObject* o = group->CreateChild("item");
        o->transform.SetLocalPosition({static_cast<float>(i % 7) - 3, static_cast<float>(g) - 5, static_cast<float>(i % 3)});
        if (i % 5 == 0) {
          auto* line = o->AddComponent<vn::LineRenderer>();
          for (int p = 0; p < 32; ++p) line->positions.push_back({p * 0.1f, 0, 0});
          line->sortingOrder = i % 2;
        } else {
          auto* r = o->AddComponent<vn::SpriteRenderer>();
          r->sprite = sprite;
          r->sortingOrder = i % 4;
        }
      }
    }
  }
};

void BM_BuildDrawList500(benchmark::State& state) {
  RenderScene s;
  vn::DrawListBuilder builder;
  vn::DrawList list;
  builder.Build(s.scene, list, 540, 960);  // warm: the list keeps its capacity
  for (auto _ : state) {
    builder.Build(s.scene, list, 540, 960);
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_BuildDrawList500)->Unit(benchmark::kMicrosecond);

// One 540 x 960 frame of the same scene through the software rasterizer (what the window and screenshots pay).
void BM_RasterizeFrame500(benchmark::State& state) {
  RenderScene s;
  vn::DrawListBuilder builder;
  vn::DrawList list;
  builder.Build(s.scene, list, 540, 960);
  vn::SoftwareRasterizer rasterizer;
  vn::Texture target;
  for (auto _ : state) {
    rasterizer.Render(list, target);
    benchmark::DoNotOptimize(target.pixels().data());
  }
}
BENCHMARK(BM_RasterizeFrame500)->Unit(benchmark::kMillisecond)->UseRealTime();  // bands run on worker threads

}  // namespace
