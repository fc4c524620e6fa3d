#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

/// "index.json" beside the music packs: what each pack file must be, so that a pack is checked to be the one
/// asked for before it is opened.
///
///   { "format": 1, "packs": [ { "name": "driftwood", "size": 942080, "sha256": "<64 hex>", "tracks": 7 }, ... ] }
///
/// The index comes from the same place as the packs, so it is read as outside text: capped in size, its
/// nesting checked before parsing, every entry well formed and every name unique, or refused whole.
class PackIndex {
 public:
  struct Entry {
    std::string name;    ///< the pack's file name and its manifest "name"
    uint64_t size = 0;   ///< bytes of the pack file
    std::string sha256;  ///< lower-case hex SHA-256 of the pack file
    size_t tracks = 0;   ///< how many tracks the pack holds
  };

  static constexpr std::string_view FILE_NAME = "index.json";
  static constexpr int FORMAT = 1;
  static constexpr uint64_t MAX_BYTES = 1ull << 20;

  static std::shared_ptr<PackIndex> FromText(std::string_view text, std::string* error = nullptr);
  static std::shared_ptr<PackIndex> LoadFile(const std::string& path, std::string* error = nullptr);

  /// Null when no pack has that name.
  const Entry* Find(std::string_view name) const;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace vn
