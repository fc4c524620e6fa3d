#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/asset_bundle_manager.h"

namespace vn {

class MainThreadQueue;
class PackIndex;

/// Serves bundles from a folder named by a "file://" base address: bundle `name` is the pack file
/// folder + name. Reads on the main thread, but only when the queue drains, so results still arrive on a
/// later frame as a download's would. Any other scheme fails Initialise; an http(s) manager is a sibling
/// implementation over the same queue, chosen by the address's scheme where the manager is created.
class LocalAssetBundleManager : public AssetBundleManager {
 public:
  /// `mainThread` must outlive every request (the frame loop's queue).
  explicit LocalAssetBundleManager(MainThreadQueue& mainThread);

  void Initialise(InitCallback onDone) override;
  bool IsReady() const override;
  void GetBundle(const std::string& name, bool useCache, ProgressCallback onProgress,
                 BundleCallback onDone) override;

  /// The folder of a "file://" address (without its trailing "/"); nothing for another scheme or no path.
  static std::optional<std::string> FolderOf(std::string_view address);

 private:
  // What queued work needs; shared so that a request still finishes if the manager goes first.
  struct State {
    bool ready = false;
    std::string folder;
    std::shared_ptr<const PackIndex> index;
    std::map<std::string, std::shared_ptr<Bundle>> loaded;  // by name, for useCache
  };

  /// The one place packs are opened, so a change in the reader's checks is one edit.
  static std::shared_ptr<Bundle> OpenBundle(const State& state, const std::string& name, std::string* error);

  MainThreadQueue& mainThread_;
  std::shared_ptr<State> state_;
};

}  // namespace vn
