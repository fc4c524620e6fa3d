/*
 * Maps an index entry to its pack file and part file in one folder, and guards the way from one to
 * the other. Store reads a finished part, has MusicPack check it against the entry, writes the
 * final file and then clears out older versions; Open runs the check again on each load. The index
 * text is kept in the same folder under a fixed name. Callers pass the same entry throughout,
 * since its name and checksum decide which files are touched.
 */
#include "platform/services/asset_bundle_cache.h"

#include <filesystem>
#include <system_error>

#include "platform/core/outside_text.h"
#include "platform/resources/music_pack.h"
#include "platform/storage/atomic_file.h"

namespace vn {

namespace fs = std::filesystem;

AssetBundleCache::AssetBundleCache(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

std::string AssetBundleCache::PathOf(const PackIndex::Entry& entry) const {
  // Index entries are plain file names and hex checksums (the index reader refuses anything else), so the
  // path stays inside the folder.
  return folder_ + "/" + entry.name + "-" + entry.sha256;
}

std::string AssetBundleCache::PartPathOf(const PackIndex::Entry& entry) const {
  return PathOf(entry) + std::string(PART_SUFFIX);
}

std::shared_ptr<MusicPack> AssetBundleCache::Open(const PackIndex::Entry& entry, std::string* error) const {
  const std::string path = PathOf(entry);
  std::error_code ec;
  // A missing file leaves `error` untouched, so the caller must pass in an empty string to tell
  // "not cached" from "failed its check".
  if (!fs::is_regular_file(path, ec)) return nullptr;
  std::string why;
  std::shared_ptr<MusicPack> pack = MusicPack::LoadFile(path, entry, &why);
  if (!pack && error) *error = why;
  return pack;
}

void AssetBundleCache::SetAside(const PackIndex::Entry& entry, const std::string& reason) const {
  AtomicFile::SetAside(PathOf(entry), reason, "fetching the pack again");
}

std::shared_ptr<MusicPack> AssetBundleCache::Store(const PackIndex::Entry& entry, std::string* error) const {
  const std::string part = PartPathOf(entry);
  std::string bytes;
  std::string why;
  std::error_code ec;
  std::shared_ptr<MusicPack> pack;
  // The smaller limit wins, so an entry stating a huge size cannot raise the read above
  // MAX_PACK_BYTES.
  if (AtomicFile::ReadFile(part, bytes, &why, std::min(entry.size, MusicPack::MAX_PACK_BYTES))) {
    pack = MusicPack::FromMemory(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), entry, &why);
    // A pack that passed its check but could not be written counts as failed, so a returned pack
    // is also on disk.
    if (pack && !AtomicFile::WriteAtomic(PathOf(entry), bytes, &why)) pack = nullptr;
  }
  fs::remove(part, ec);
  if (!pack) {
    if (error) *error = why;
    return nullptr;
  }
  // Runs only once the new file is written; a failed Store leaves the older versions in place.
  RemoveOtherVersions(entry);
  return pack;
}

void AssetBundleCache::DropEmptyPart(const PackIndex::Entry& entry) const {
  std::error_code ec;
  const std::string part = PartPathOf(entry);
  if (fs::is_regular_file(part, ec) && fs::file_size(part, ec) == 0 && !ec) fs::remove(part, ec);
}

void AssetBundleCache::RemoveOtherVersions(const PackIndex::Entry& entry) const {
  const std::string prefix = entry.name + "-";
  const std::string keep = fs::path(PathOf(entry)).filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file == keep || file.rfind(prefix, 0) != 0) continue;
    // "<name>-<64 hex>" with an optional ".part": exactly this pack's versions, not another pack whose name
    // starts the same way.
    std::string rest = file.substr(prefix.size());
    // For the pack "a", the file "a-b-<64 hex>" leaves "b-<64 hex>", which is 66 characters and no
    // checksum, so the pack "a-b" keeps its file.
    if (rest.size() > 64 && rest.substr(64) == PART_SUFFIX) rest.resize(64);
    // An error here does not end the loop, because the increment overwrites `ec` before it is
    // tested.
    if (MusicPack::IsSha256Hex(rest)) fs::remove(it->path(), ec);
  }
}

bool AssetBundleCache::KeepIndex(std::string_view text, std::string* error) const {
  return AtomicFile::WriteAtomic(folder_ + "/" + std::string(KEPT_INDEX), text, error);
}

std::shared_ptr<PackIndex> AssetBundleCache::KeptIndex(std::string* error) const {
  const std::string path = folder_ + "/" + std::string(KEPT_INDEX);
  if (!AtomicFile::Exists(path)) {
    if (error) *error = "no index kept from an earlier start";
    return nullptr;
  }
  return PackIndex::LoadFile(path, error);
}

}  // namespace vn
