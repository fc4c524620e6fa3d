/*
 * Turns queued requests into opened packs: Initialise and GetBundle only post a closure to the
 * main thread queue, and the work is done when that closure runs. Initialise has to succeed first,
 * because it fills the shared state with the folder and pack index that later requests read. A
 * request then passes three gates in order, readiness, a plain name and an index entry, before its
 * pack is loaded and remembered by name. A failure is logged and reaches the callback as false or
 * a null bundle. The closures hold the state by shared_ptr and do not capture the manager.
 */
#include "platform/services/local_asset_bundle_manager.h"

#include <filesystem>
#include <system_error>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/outside_text.h"
#include "platform/resources/music_pack.h"
#include "platform/resources/pack_index.h"

namespace vn {

namespace {
constexpr std::string_view kFileScheme = "file://";

void Report(const AssetBundleManager::ProgressCallback& onProgress, float progress) {
  if (onProgress) Dispatch(nullptr, "asset bundle progress", [&] { onProgress(progress); });
}

void Finish(const AssetBundleManager::BundleCallback& onDone, std::shared_ptr<AssetBundleManager::Bundle> bundle) {
  if (onDone) Dispatch(nullptr, "asset bundle done", [&] { onDone(std::move(bundle)); });
}
}  // namespace

LocalAssetBundleManager::LocalAssetBundleManager(MainThreadQueue& mainThread)
    : mainThread_(mainThread), state_(std::make_shared<State>()) {}

bool LocalAssetBundleManager::IsReady() const { return state_->ready; }

std::optional<std::string> LocalAssetBundleManager::FolderOf(std::string_view address) {
  // substr clamps its count, so an address shorter than the scheme just compares unequal. The
  // match is case-sensitive.
  if (address.substr(0, kFileScheme.size()) != kFileScheme) return std::nullopt;
  std::string folder(address.substr(kFileScheme.size()));
  if (folder.empty()) return std::nullopt;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void LocalAssetBundleManager::Initialise(InitCallback onDone) {
  mainThread_.Post([state = state_, address = BaseAddress(), onDone = std::move(onDone)] {
    std::optional<std::string> folder = FolderOf(address);
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception inside the
    // queued closure, and the && keeps *folder from being read when the address gave none.
    bool ok = folder && std::filesystem::is_directory(*folder, ec);
    std::string error;
    // The index says what each pack must be (size, checksum, name, track count); without it nothing is served.
    std::shared_ptr<const PackIndex> index =
        ok ? PackIndex::LoadFile(*folder + "/" + std::string(PackIndex::FILE_NAME), &error) : nullptr;
    if (ok && !index) {
      ok = false;
      Log::Error("Asset bundles: the pack index is not usable: " + QuoteForLog(error, 400));
    }
    // The state is written only when both folder and index hold, so a failed call leaves an
    // earlier success in force.
    if (ok) {
      state->folder = *folder;
      state->index = std::move(index);
      state->ready = true;
    } else if (!folder) {
      Log::Error("Asset bundles: cannot serve '" + QuoteForLog(address) + "' (only file:// folders are served here)");
    } else if (!std::filesystem::is_directory(*folder, ec)) {
      // Reached only when the folder is missing; an unusable index was logged above and gets no
      // second message.
      Log::Error("Asset bundles: no folder at '" + QuoteForLog(*folder) + "'");
    }
    if (onDone) Dispatch(nullptr, "asset bundle manager initialised", [&] { onDone(ok); });
  });
}

void LocalAssetBundleManager::GetBundle(const std::string& name, bool useCache, ProgressCallback onProgress,
                                        BundleCallback onDone) {
  mainThread_.Post([state = state_, name, useCache, onProgress = std::move(onProgress), onDone = std::move(onDone)] {
    if (!state->ready) {
      Log::Error("Asset bundle '" + QuoteForLog(name) + "' asked for before the manager was initialised");
      return Finish(onDone, nullptr);
    }
    // The name is appended to the folder path later, so it is checked before any lookup or file
    // access.
    if (!IsPlainBundleName(name)) {
      Log::Error("Asset bundle name '" + QuoteForLog(name) + "' refused: only a plain file name may follow the address");
      return Finish(onDone, nullptr);
    }
    std::shared_ptr<Bundle> bundle;
    // useCache governs the lookup only. Without it the pack is opened again and the new bundle
    // replaces the stored one, while holders of the old shared_ptr keep theirs.
    if (auto found = state->loaded.find(name); useCache && found != state->loaded.end()) bundle = found->second;
    if (!bundle) {
      std::string error;
      bundle = OpenBundle(*state, name, &error);
      if (!bundle) {
        Log::Warning("Asset bundle '" + QuoteForLog(name) + "' not loaded: " + QuoteForLog(error, 400));
        return Finish(onDone, nullptr);
      }
      // Only successes are stored, so a name that failed is tried afresh on the next request.
      state->loaded[name] = bundle;
    }
    // Progress makes a single jump to 1, before the done callback; a failed request reports none.
    Report(onProgress, 1.0f);
    Finish(onDone, std::move(bundle));
  });
}

std::shared_ptr<AssetBundleManager::Bundle> LocalAssetBundleManager::OpenBundle(const State& state,
                                                                                const std::string& name,
                                                                                std::string* error) {
  const PackIndex::Entry* expected = state.index ? state.index->Find(name) : nullptr;
  if (!expected) {
    *error = "it is not in the pack index";
    return nullptr;
  }
  // The reader checks the file against its index entry: size, checksum, the manifest's name and tracks.
  std::shared_ptr<const MusicPack> pack = MusicPack::LoadFile(state.folder + "/" + name, *expected, error);
  if (!pack) return nullptr;
  return std::make_shared<Bundle>(std::move(pack));
}

}  // namespace vn
