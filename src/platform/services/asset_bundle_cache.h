#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/resources/pack_index.h"

namespace vn {

class MusicPack;

/// The music packs kept on the device, in one folder (the persistent folder's "AssetBundles/"). A pack is
/// stored as "<name>-<sha256 of the pack>", so an index entry that changes names another file and the pack is
/// fetched again. A download grows in "<name>-<sha256>.part" and only becomes the pack once the pack reader
/// has checked it against its index entry; the folder never holds an unchecked file under a pack's name.
/// The last good index is kept too, for starts without a connection.
///
/// Only files and checks, no state of its own: safe to use from a worker thread (SetAside aside).
class AssetBundleCache {
 public:
  static constexpr std::string_view PART_SUFFIX = ".part";
  static constexpr std::string_view KEPT_INDEX = "index.json";

  explicit AssetBundleCache(std::string folder);

  const std::string& Folder() const { return folder_; }
  std::string PathOf(const PackIndex::Entry& entry) const;
  std::string PartPathOf(const PackIndex::Entry& entry) const;

  /// The cached copy of `entry`, checked. Null when there is none (`error` empty) or when it fails its check
  /// (`error` says why; pass the copy to SetAside).
  std::shared_ptr<MusicPack> Open(const PackIndex::Entry& entry, std::string* error) const;
  /// Moves a cached copy that failed its check out of the way (kept as ".broken-<time>" for a look) and logs
  /// it; call it on the main thread, where log lines are written.
  void SetAside(const PackIndex::Entry& entry, const std::string& reason) const;
  /// Checks the finished download in the part file; when good, writes it under the pack's name (atomically),
  /// removes the part and the pack's older versions, and returns it. When not, removes the part (a whole
  /// body that fails its check cannot be mended by resuming) and says why.
  std::shared_ptr<MusicPack> Store(const PackIndex::Entry& entry, std::string* error) const;
  /// Removes the part file of `entry` when it holds nothing worth resuming.
  void DropEmptyPart(const PackIndex::Entry& entry) const;

  /// Writes the index text that was just read and accepted.
  bool KeepIndex(std::string_view text, std::string* error) const;
  /// The index kept from an earlier start, or null (`error` says why).
  std::shared_ptr<PackIndex> KeptIndex(std::string* error) const;

 private:
  void RemoveOtherVersions(const PackIndex::Entry& entry) const;

  std::string folder_;
};

}  // namespace vn
