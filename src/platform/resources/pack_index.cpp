/*
 * Reads the JSON list of available packs into entries that MusicPack later checks downloads
 * against. LoadFile reads the text and FromText validates it, accepting the index whole or not at
 * all. The limits and the name and digest rules come from MusicPack, so an accepted entry cannot
 * ask for more bytes or tracks than a pack may have. Find then looks up an entry by pack name.
 */
#include "platform/resources/pack_index.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/outside_text.h"
#include "platform/resources/music_pack.h"
#include "platform/storage/atomic_file.h"

namespace vn {

namespace {

std::shared_ptr<PackIndex> Fail(std::string* error, const std::string& why) {
  if (error) *error = "pack index: " + why;
  return nullptr;
}

}  // namespace

std::shared_ptr<PackIndex> PackIndex::FromText(std::string_view text, std::string* error) {
  if (text.size() > MAX_BYTES) return Fail(error, "larger than " + std::to_string(MAX_BYTES) + " bytes");
  if (JsonNestsDeeperThan(text)) return Fail(error, "nests deeper than " + std::to_string(kMaxOutsideJsonDepth) + " levels");
  // A syntax error yields a discarded value instead of an exception, and the object test below
  // refuses it.
  const nlohmann::json index = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!index.is_object()) return Fail(error, "not a JSON object");
  const auto format = index.find("format");
  if (format == index.end() || !format->is_number_integer() || format->get<int64_t>() != FORMAT)
    return Fail(error, "format is not " + std::to_string(FORMAT));
  const auto packs = index.find("packs");
  if (packs == index.end() || !packs->is_array()) return Fail(error, "no \"packs\" list");

  auto result = std::make_shared<PackIndex>();
  std::set<std::string> names;
  // An empty list is accepted and gives an index without entries.
  for (size_t i = 0; i < packs->size(); ++i) {
    const nlohmann::json& item = (*packs)[i];
    // Each contains guards the operator[] after it, which needs an existing key on a const object.
    const bool wellFormed = item.is_object() && item.contains("name") && item["name"].is_string() &&
                            item.contains("size") && item["size"].is_number_unsigned() && item.contains("sha256") &&
                            item["sha256"].is_string() && item.contains("tracks") &&
                            item["tracks"].is_number_unsigned();
    if (!wellFormed) return Fail(error, "pack " + std::to_string(i) + " lacks name, size, sha256 or tracks");
    Entry entry;
    entry.name = item["name"].get<std::string>();
    entry.size = item["size"].get<uint64_t>();
    entry.sha256 = item["sha256"].get<std::string>();
    // Kept at 64 bits until the range check has passed, so the cast to size_t cannot cut a large
    // count down to a valid one.
    const uint64_t tracks = item["tracks"].get<uint64_t>();
    // Comes before the other checks, whose messages put the name in without QuoteForLog.
    if (!MusicPack::IsPlainName(entry.name))
      return Fail(error, "pack name '" + QuoteForLog(entry.name) + "' is not a plain file name");
    // Duplicates are refused because Find stops at the first match and would hide the second.
    if (!names.insert(entry.name).second) return Fail(error, "pack '" + QuoteForLog(entry.name) + "' comes twice");
    if (!MusicPack::IsSha256Hex(entry.sha256))
      return Fail(error, "sha256 of '" + entry.name + "' is not 64 lower-case hex digits");
    if (entry.size == 0 || entry.size > MusicPack::MAX_PACK_BYTES)
      return Fail(error, "size of '" + entry.name + "' is not 1.." + std::to_string(MusicPack::MAX_PACK_BYTES));
    if (tracks == 0 || tracks > MusicPack::MAX_FILES)
      return Fail(error, "'" + entry.name + "' lists " + std::to_string(tracks) + " tracks, not 1.." +
                             std::to_string(MusicPack::MAX_FILES));
    entry.tracks = static_cast<size_t>(tracks);
    result->entries_.push_back(std::move(entry));
  }
  return result;
}

std::shared_ptr<PackIndex> PackIndex::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  std::string why;
  // A read error gets its prefix from Fail, while text from FromText already carries it and gains
  // only the path.
  if (!AtomicFile::ReadFile(path, text, &why, MAX_BYTES)) return Fail(error, why);
  auto index = FromText(text, &why);
  if (!index && error) *error = why + " [" + QuoteForLog(path) + "]";
  return index;
}

// The pointer refers into entries_, so it must not outlive the index.
const PackIndex::Entry* PackIndex::Find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace vn
