// Music packs kept on the device: opening one (the checks and the unpacking), and the start-up's request for
// the songs of all 200 levels served from a warm device cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/log.h"
#include "platform/resources/music_pack.h"
#include "platform/resources/pack_index.h"
#include "platform/services/asset_bundle_cache.h"
#include "platform/storage/settings.h"
#include "ui/loading_controller.h"
#include "ui/zefa_game_manager.h"

#include "../tests/support/free_port.h"

namespace {

namespace fs = std::filesystem;

const fs::path PACKS = fs::path(VORNELLE_DATA_DIR) / "AssetBundles" / "0.1.3" / "AssetBundles";

std::shared_ptr<vn::PackIndex> Index() {
  std::string error;
  auto index = vn::PackIndex::LoadFile((PACKS / "index.json").string(), &error);
  if (!index) throw std::runtime_error(error);
  return index;
}

// The packaged packs copied in as downloads would have left them, index included.
void WarmDeviceCache(const vn::AssetBundleCache& cache, const vn::PackIndex& index) {
  fs::create_directories(cache.Folder());
  for (const auto& entry : index.Entries()) fs::copy_file(PACKS / entry.name, cache.PathOf(entry));
  fs::copy_file(PACKS / "index.json", cache.Folder() + "/" + std::string(vn::AssetBundleCache::KEPT_INDEX));
}

// The largest pack, read from the device cache, checked (size, checksums, manifest) and unpacked.
void BM_VerifyAndUnpackCachedPack(benchmark::State& state) {
  app::PlayerFolder player;
  auto index = Index();
  vn::AssetBundleCache cache(player.Path() + "/AssetBundles");
  WarmDeviceCache(cache, *index);
  const vn::PackIndex::Entry* largest = &index->Entries().front();
  for (const auto& entry : index->Entries())
    if (entry.size > largest->size) largest = &entry;
  for (auto _ : state) {
    std::string error;
    auto pack = cache.Open(*largest, &error);
    if (!pack) throw std::runtime_error(error);
    benchmark::DoNotOptimize(pack);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * largest->size));
  state.SetLabel(largest->name);
}
BENCHMARK(BM_VerifyAndUnpackCachedPack)->Unit(benchmark::kMillisecond);

// LoadMS for all 200 levels up to its callback, with a new manager each time (no pack held in memory) over
// a warm device cache and no server.
void BM_WholeCatalogueFromWarmDeviceCache(benchmark::State& state) {
  vn::Log::SetConsoleLevel(vn::LogLevel::Error);
  app::PlayerFolder player;
  auto index = Index();
  WarmDeviceCache(vn::AssetBundleCache(player.Path() + "/AssetBundles"), *index);
  // A loopback port with nothing behind it: the device cache has to do.
  vn::Settings::Instance().SetOverride("LINK_ASSET_BUNDLE",
                                       "http://127.0.0.1:" + std::to_string(vntest::FreeLoopbackPort()) + "/");
  vn::HeadlessBackend headless;
  vn::GameHost host(headless);
  app::FlowDriver driver(host);
  std::string error;
  if (!driver.StartGame(30, &error)) throw std::runtime_error(error);
  driver.Run(3);
  GameController* game = driver.Game();
  LoadingController* loading = game->loading.Get();
  if (!loading) throw std::runtime_error("no loading screen");
  for (auto _ : state) {
    state.PauseTiming();
    MCache* cache = MCache::Instance();
    for (const auto& entry : index->Entries())
      for (auto it = cache->MusicsData().begin(); it != cache->MusicsData().end();) {
        std::string name = it->second.name;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        it = name == entry.name ? cache->MusicsData().erase(it) : std::next(it);
      }
    ZefaGameManager* zefa = ZefaGameManager::InstanceOrNull();
    zefa->InitAssetBundleManager();
    while (!zefa->IsInit) host.Step(1.0 / 60.0, false);
    state.ResumeTiming();
    game->LoadMS(0, true);
    while (!loading->isMusicPackDownDone) host.Step(1.0 / 60.0, false);
  }
  vn::Settings::Instance().ClearOverrides();
}
BENCHMARK(BM_WholeCatalogueFromWarmDeviceCache)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
