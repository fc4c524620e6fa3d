/*
 * Times how long MCache takes to fill itself from a temporary copy of the packaged resources. The
 * shared ResourceStore points at that copy during the run and gets its old root back afterwards.
 * Each iteration empties the store, builds a fresh scene and frame loop, and runs the clock from
 * creating the component until its load ends.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/m_cache.h"
#include "platform/core/log.h"
#include "platform/engine/game_systems.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace {

namespace fs = std::filesystem;

// The packaged resources the start-up loads, with 200 level templates made from the first starter level.
class CacheData {
 public:
  fs::path root = fs::temp_directory_path() / ("vornelle_cache_bench_" + std::to_string(::getpid()));

  CacheData() {
    const fs::path packaged = fs::path(VORNELLE_SOURCE_DIR) / "data" / "Resources";
    fs::remove_all(root);
    for (const char* folder : {"Datas", "Textures", "Materials", "Sounds/SFX", "Sounds/MusicsBG", "Prefabs/Players",
                               "Prefabs/UIs"}) {
      // Only the parent is made here, as the recursive copy creates the last folder itself: for
      // Sounds/SFX this makes Sounds.
      fs::create_directories((root / folder).parent_path());
      fs::copy(packaged / folder, root / folder, fs::copy_options::recursive);
    }
    std::ifstream in(packaged / "Prefabs" / "Levels" / "Level_1.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string level = text.str();
    const std::string idField = "\"id\": 1,";
    fs::create_directories(root / "Prefabs" / "Levels");
    for (int id = 1; id <= 200; ++id) {
      std::string copy = level;
      size_t at = copy.find(idField);
      // The comma in the pattern keeps it from matching an id such as 12. Only the first match
      // changes, so copy 57 gets id 57; without a match the text is written as it was.
      if (at != std::string::npos) copy.replace(at, idField.size(), "\"id\": " + std::to_string(id) + ",");
      std::ofstream(root / "Prefabs" / "Levels" / ("Level_" + std::to_string(id) + ".json")) << copy;
    }
  }
  ~CacheData() { fs::remove_all(root); }
};

// Creation phase plus the loading routine until loadDone, from cold files. The routine's 0.18 s wait is
// virtual time: one long frame passes it without sleeping.
void BM_CacheStartUp(benchmark::State& state) {
  CacheData data;
  vn::ResourceStore& store = vn::ResourceStore::Instance();
  const std::string previousRoot = store.Root();
  store.SetRoot(data.root.string());
  vn::Log::SetConsoleLevel(vn::LogLevel::Error);
  size_t levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.ClearCache();
    {
      vn::GameSystems systems(nullptr, vn::GameSystems::EParts::SCENE_AND_LOOP);  // the cache needs no more
      vn::Scene& scene = systems.scene();
      vn::FrameLoop& loop = systems.loop();
      state.ResumeTiming();
      MCache* cache = scene.CreateObject("MCache")->AddComponent<MCache>();
      // The frames after this one are capped by frameCount, so a load that never finishes cannot
      // hang the run.
      loop.Advance(0.2);
      while (!cache->LoadDone() && loop.time().frameCount < 10) loop.Advance(1.0 / 60.0);
      levels = cache->levels.size();
      state.PauseTiming();
      scene.Clear();
    }
    // Resumed only after the block, so destroying the systems stays untimed too.
    state.ResumeTiming();
  }
  vn::Log::SetConsoleLevel(vn::LogLevel::Debug);
  store.SetRoot(previousRoot);
  state.counters["levels"] = static_cast<double>(levels);
}
// Each repetition calls the function anew and so builds its own folder.
BENCHMARK(BM_CacheStartUp)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
