#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

class AudioClip;
class MusicPack;

/// Fetches named asset bundles (music packs) from a base address. Every result is asynchronous and
/// arrives on the main thread through the frame loop's main-thread queue, never inside the call that asked
/// for it, so callers see the same order of events whether the bundle comes from a folder or a server.
///
/// Contract of GetBundle, for every implementation:
/// - `onProgress` gets values in 0..1 that never go down, on later frames; 1 only once the bundle is whole.
/// - `onDone` runs exactly once: with the bundle, or with null after the reason was logged.
/// - Until Initialise has reported success, requests end in null.
class AssetBundleManager {
 public:
  /// A loaded bundle: the tracks of one music pack, checked when it was opened.
  class Bundle {
   public:
    explicit Bundle(std::shared_ptr<const MusicPack> pack);

    const std::string& Name() const;
    /// Every audio clip in manifest order, decoded on first use and kept; empty with `error` set when one of
    /// them does not decode.
    const std::vector<std::shared_ptr<AudioClip>>& LoadAllAudioClips(std::string* error = nullptr) const;
    /// The clip named `name`, or null with `error` set.
    std::shared_ptr<AudioClip> LoadAsset(std::string_view name, std::string* error = nullptr) const;

   private:
    std::shared_ptr<const MusicPack> pack_;
    // Main thread only: decoding once serves every caller that loads the same bundle.
    mutable std::optional<std::vector<std::shared_ptr<AudioClip>>> clips_;
    mutable std::string clipsError_;
  };

  using InitCallback = std::function<void(bool success)>;
  using ProgressCallback = std::function<void(float progress)>;
  using BundleCallback = std::function<void(std::shared_ptr<Bundle> bundle)>;

  virtual ~AssetBundleManager() = default;

  /// Where bundles are fetched from: the bundle's name is appended to it. Set before Initialise.
  void SetBaseAddress(std::string address) { baseAddress_ = std::move(address); }
  const std::string& BaseAddress() const { return baseAddress_; }
  /// Bundles shipped inside the app are used before remote copies.
  void SetPreferBundled(bool prefer) { preferBundled_ = prefer; }
  bool PreferBundled() const { return preferBundled_; }

  /// Checks the base address; `onDone(false)` when it cannot be served (the caller may try again).
  virtual void Initialise(InitCallback onDone) = 0;
  /// True from the first successful Initialise on.
  virtual bool IsReady() const = 0;
  /// `useCache`: a copy already fetched is handed out instead of fetching again.
  virtual void GetBundle(const std::string& name, bool useCache, ProgressCallback onProgress,
                         BundleCallback onDone) = 0;

  /// Whether `name` may be appended to the base address: a plain file name, no folders, no "." or "..",
  /// no control characters. Names come from data files, so they are checked before any look-up.
  static bool IsPlainBundleName(std::string_view name);

 private:
  std::string baseAddress_;
  bool preferBundled_ = true;
};

}  // namespace vn
