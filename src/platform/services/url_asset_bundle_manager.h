#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "platform/services/asset_bundle_manager.h"

namespace vn {

class MainThreadQueue;

/// Serves music packs from the base address's "index.json" and the packs beside it, for two kinds of address:
///
/// - "file://folder/": the packs shipped with the game, opened from that folder (on the main thread when the
///   queue drains, so a pack still arrives on a later frame, on a fixed one).
/// - "http://" and "https://": downloaded on the HTTP client's worker into the device cache
///   (AssetBundleCache), checked there by the pack reader against the index before anything is handed out.
///   A pack already on the device is checked and opened on a worker thread and arrives a few frames later;
///   requests for a pack that is on its way share its one download. The index is kept on the device, so a
///   start without a connection still serves the packs downloaded before.
///
/// Packs come from outside: a pack that fails its check, a body larger than the index says, a redirect to
/// another scheme or from https to http, or a TLS failure ends the request in null with a log line.
class UrlAssetBundleManager : public AssetBundleManager {
 public:
  struct Options {
    std::string cacheFolder;  ///< where downloaded packs are kept (only used for http(s) addresses)
    HttpClient::Options http;
  };
  /// The ASSET_BUNDLE_* settings (connect timeout, low-speed limit and time, retries, retry delay).
  static Options OptionsFromSettings(std::string cacheFolder);

  /// `mainThread` must outlive the manager (the frame loop's queue).
  UrlAssetBundleManager(MainThreadQueue& mainThread, Options options);
  /// Requests still open end in null (on the main thread); downloads stop, their part files stay for a resume.
  ~UrlAssetBundleManager() override;

  void Initialise(InitCallback onDone) override;
  bool IsReady() const override;
  void GetBundle(const std::string& name, bool useCache, ProgressCallback onProgress,
                 BundleCallback onDone) override;

  /// The folder of a "file://" address (without its trailing "/"); nothing for another scheme or no path.
  static std::optional<std::string> FolderOf(std::string_view address);

 private:
  struct Shared;

  MainThreadQueue& mainThread_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace vn
