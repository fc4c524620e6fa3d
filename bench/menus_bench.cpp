// The main menu: building its level map, and a frame of a finger dragging the world strip.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "app/pointer_script.h"
#include "app/scripted_backend.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/backend/game_host.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_main_menu_controller.h"

namespace {

struct MenuGame {
  app::PlayerFolder player;
  app::ScriptedBackend backend;
  vn::GameHost host{backend};
  app::FlowDriver driver{host};
  app::PointerScript finger{host, backend};

  MenuGame() {
    vn::Log::SetConsoleLevel(vn::LogLevel::Error);
    std::string error;
    if (!driver.StartGame(30, &error)) throw std::runtime_error(error);
    driver.Run(1.5);
  }
  UIMainMenuController& Menu() { return *GameController::Instance()->uIMainMenu.Get(); }
};

// UpdateLevels: twenty world cards of ten level items, each refreshed from the player's lists, and the
// page marks. The map of the previous round is taken down outside the timing.
void BM_BuildMainMenuMap(benchmark::State& state) {
  MenuGame game;
  UIMainMenuController& menu = game.Menu();
  vn::Scene& scene = game.host.scene();
  MCache& cache = *MCache::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    for (vn::GameObject* holder : {menu.trsWorldController.Get(), menu.trsMiniWorld.Get()})
      for (size_t i = 0; i < holder->childCount(); ++i) scene.Destroy(holder->GetChild(i));
    scene.FlushDestroyed();
    cache.levelsUI.clear();
    cache.worldUI.clear();
    state.ResumeTiming();
    menu.UpdateLevels();
    benchmark::DoNotOptimize(cache.levelsUI.size());
  }
  if (cache.levelsUI.size() != 200) state.SkipWithError("the map does not hold 200 level items");
}
BENCHMARK(BM_BuildMainMenuMap)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One whole frame of the game while a finger drags over the world strip: the pointer moves a few pixels,
// the event system routes the drag, the strip follows, the pager and every other object of the menu run.
void BM_PagerDragFrame(benchmark::State& state) {
  MenuGame game;
  auto* area = game.Menu().scrollLevel->gameObject()->GetComponent<vn::ui::RectTransform>();
  const vn::Rect bounds = area->ScreenBounds();
  const vn::Vec2 start{bounds.Center().x, bounds.y + 80};
  game.finger.Press(start);
  float x = start.x;
  int direction = -1;
  for (auto _ : state) {
    x += 4.0f * static_cast<float>(direction);
    if (x < start.x - 400 || x > start.x + 400) direction = -direction;
    game.finger.MoveTo({x, start.y});
  }
  game.finger.Release({x, start.y});
}
BENCHMARK(BM_PagerDragFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
