/*
 * Opens a tar of audio tracks and hands it out as a pack once its size, checksum, manifest and
 * contents all agree. LoadFile reads the file and passes the bytes to FromMemory, which compares
 * them with the index entry, turns the manifest into a track list, then walks the remaining
 * archive entries and fills in each track's bytes. The archive is read forward in one pass, which
 * is why the manifest has to be its first entry. LoadClips works later from the bytes kept in the
 * tracks. Failures come back as null or an empty list, with a text if the caller passed a place
 * for it.
 */
#include "platform/resources/music_pack.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/audio/audio_clip.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"

namespace vn {

namespace {

// Lets a unique_ptr own the reader, so the many early returns in FromMemory all release it.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

// Returns a null pack so that a check can refuse and explain itself in one return statement. The
// text is dropped when the caller passed no `error`.
std::shared_ptr<MusicPack> Fail(std::string* error, const std::string& why) {
  if (error) *error = "music pack: " + why;
  return nullptr;
}

// libarchive may fail without any error text (a download cut inside a pax extended header does that).
std::string ArchiveError(archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? QuoteForLog(text) : std::string("libarchive gave no detail; the download is probably cut short");
}

// Reads the current entry's `size` bytes whole; false when the archive ends before them.
bool ReadEntry(archive* reader, uint64_t size, std::vector<uint8_t>& data, std::string& why) {
  // The whole buffer is allocated here, so callers compare `size` with a cap first. A size of 0
  // skips the loop and succeeds with empty data.
  data.assign(static_cast<size_t>(size), 0);
  size_t got = 0;
  while (got < data.size()) {
    // One call may deliver fewer bytes than asked for, so reading goes on from `got` until the
    // buffer is full.
    const la_ssize_t n = archive_read_data(reader, data.data() + got, data.size() - got);
    if (n < 0) {
      why = ArchiveError(reader);
      return false;
    }
    if (n == 0) {
      why = "cut short";
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

// Only plain files, each stored whole: links could alias another entry, and a sparse entry would expand
// holes of zeros far past the bytes the archive holds.
std::string EntryKindProblem(archive_entry* entry) {
  // libarchive has no file type for a hard link; it shows as a link target on the entry, hence the
  // second test.
  if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr)
    return "is not a plain file (a pack holds only files)";
  if (archive_entry_sparse_count(entry) > 0) return "is a sparse file (a pack stores every file whole)";
  return {};
}

}  // namespace

bool MusicPack::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they
  // would count as below 0x20. The length limit above likewise counts bytes, not characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

bool MusicPack::IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  // isxdigit accepts both cases, so upper case is refused separately. Sha256Hex writes lower case
  // and checksums are compared as plain strings, so an upper-case one could never match.
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string MusicPack::Sha256Hex(std::span<const uint8_t> bytes) {
  // OpenSSL's SHA-256 uses the CPU's SHA instructions where there are any: the checksum is most of the cost
  // of opening a pack.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length != 32)
    return {};  // matches no listed checksum, so the pack is refused
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (unsigned int i = 0; i < length; ++i) {
    // High half of the byte first: 0x3a gives 3, then 10, written as "3a".
    out.push_back(HEX[digest[i] >> 4]);
    out.push_back(HEX[digest[i] & 15]);
  }
  return out;
}

std::shared_ptr<MusicPack> MusicPack::FromMemory(std::span<const uint8_t> bytes, const PackIndex::Entry& expected,
                                                 std::string* error) {
  // The pack asked for, byte for byte, before a single header of it is parsed.
  if (bytes.size() > MAX_PACK_BYTES) return Fail(error, "larger than " + std::to_string(MAX_PACK_BYTES) + " bytes");
  // The length is compared before hashing, so a truncated file costs no checksum and gets a
  // message with both sizes.
  if (bytes.size() != expected.size)
    return Fail(error, "is " + std::to_string(bytes.size()) + " bytes, the pack index says " +
                           std::to_string(expected.size) + " for '" + QuoteForLog(expected.name) + "'");
  if (Sha256Hex(bytes) != expected.sha256)
    return Fail(error, "does not match the pack index checksum of '" + QuoteForLog(expected.name) +
                           "' (damaged, altered or another pack)");
  // Packs are uncompressed tar, so no entry can hold more than the file does.
  if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b)
    return Fail(error, "is gzip-compressed; packs are uncompressed tar archives");

  std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
  if (!reader) return Fail(error, "libarchive could not start");
  // Tar is the one format enabled, and no decompression filter is, so libarchive does not try its
  // other readers on these bytes.
  archive_read_support_format_tar(reader.get());
  // The reader works directly on the caller's memory without copying it, so `bytes` must stay
  // alive until the reader is freed.
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
    return Fail(error, "not a tar archive (" + ArchiveError(reader.get()) + ")");

  // The manifest comes first, so that every later entry is checked against it before it is read.
  archive_entry* entry = nullptr;
  // Gives 1 for an entry, 0 at the end of the archive and -1 for damage, with `why` set. A warning
  // still leaves a usable entry and counts as 1. `entry` belongs to the reader and is overwritten
  // by the next call, so anything needed from it has to be copied before then.
  auto nextHeader = [&](std::string& why) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) return 0;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      why = "damaged archive (" + ArchiveError(reader.get()) + ")";
      return -1;
    }
    return 1;
  };
  // A missing path becomes an empty name. That matches neither the manifest name nor a listed
  // file, because IsPlainName refuses empty names.
  auto entryName = [&] {
    const char* raw = archive_entry_pathname(entry);
    return std::string(raw ? raw : "");
  };
  std::string why;
  int next = nextHeader(why);
  if (next < 0) return Fail(error, why);
  if (next == 0 || entryName() != MANIFEST_NAME)
    return Fail(error, "the archive does not start with " + std::string(MANIFEST_NAME));
  if (std::string kind = EntryKindProblem(entry); !kind.empty())
    return Fail(error, std::string(MANIFEST_NAME) + " " + kind);
  const la_int64_t manifestSize = archive_entry_size(entry);
  if (manifestSize < 0 || static_cast<uint64_t>(manifestSize) > MAX_MANIFEST_BYTES)
    return Fail(error, std::string(MANIFEST_NAME) + " is larger than " + std::to_string(MAX_MANIFEST_BYTES) + " bytes");
  std::vector<uint8_t> manifestBytes;
  if (!ReadEntry(reader.get(), static_cast<uint64_t>(manifestSize), manifestBytes, why))
    return Fail(error, "cannot read " + std::string(MANIFEST_NAME) + " (" + why + ")");
  const std::string_view manifestText(reinterpret_cast<const char*>(manifestBytes.data()), manifestBytes.size());
  if (JsonNestsDeeperThan(manifestText))
    return Fail(error, std::string(MANIFEST_NAME) + " nests deeper than " + std::to_string(kMaxOutsideJsonDepth) +
                           " levels");
  const nlohmann::json manifest = nlohmann::json::parse(manifestText, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed JSON parses to a discarded value, which is not an object, so
  // this test catches syntax errors as well.
  if (!manifest.is_object()) return Fail(error, std::string(MANIFEST_NAME) + " is not a JSON object");
  const auto format = manifest.find("format");
  // A number written as 1.0 is stored as floating point and is refused here, even though it equals
  // 1.
  if (format == manifest.end() || !format->is_number_integer() || format->get<int64_t>() != MANIFEST_FORMAT)
    return Fail(error, "manifest format is not " + std::to_string(MANIFEST_FORMAT));
  const auto name = manifest.find("name");
  if (name == manifest.end() || !name->is_string() || name->get<std::string>().empty())
    return Fail(error, "manifest has no \"name\"");
  if (name->get<std::string>() != expected.name)
    return Fail(error, "manifest names the pack '" + QuoteForLog(name->get<std::string>()) + "', not '" +
                           QuoteForLog(expected.name) + "' as asked");
  const auto files = manifest.find("files");
  if (files == manifest.end() || !files->is_array() || files->empty()) return Fail(error, "manifest lists no files");
  if (files->size() > MAX_FILES) return Fail(error, "manifest lists more than " + std::to_string(MAX_FILES) + " files");
  if (files->size() != expected.tracks)
    return Fail(error, "manifest lists " + std::to_string(files->size()) + " tracks, the song '" +
                           QuoteForLog(expected.name) + "' has " + std::to_string(expected.tracks));

  // Filled step by step but returned only at the very end; an early return lets go of it, so
  // callers never see a partly read pack.
  auto pack = std::make_shared<MusicPack>();
  pack->name_ = expected.name;
  std::set<std::string> names;
  // Maps a file name to its index in tracks_. The two stay in step because each round of the loop
  // below either adds exactly one track or refuses the pack.
  std::map<std::string, size_t> trackOfFile;
  for (size_t i = 0; i < files->size(); ++i) {
    const nlohmann::json& item = (*files)[i];
    // The order matters: `item` is const, and operator[] on a const object requires the key to
    // exist, so contains() goes before each lookup. The parser stores non-negative integers as
    // unsigned, so a size of -1 or 5.0 fails the test.
    const bool wellFormed = item.is_object() && item.contains("name") && item["name"].is_string() &&
                            item.contains("file") && item["file"].is_string() && item.contains("size") &&
                            item["size"].is_number_unsigned() && item.contains("sha256") &&
                            item["sha256"].is_string();
    if (!wellFormed) return Fail(error, "manifest entry " + std::to_string(i) + " lacks name, file, size or sha256");
    Track track;
    track.name = item["name"].get<std::string>();
    track.file = item["file"].get<std::string>();
    track.sha256 = item["sha256"].get<std::string>();
    track.size = item["size"].get<uint64_t>();
    // The manifest may not list itself, since its entry has already been consumed by the time the
    // tracks are read.
    if (!IsPlainName(track.name) || !IsPlainName(track.file) || track.file == MANIFEST_NAME)
      return Fail(error, "manifest entry " + std::to_string(i) + " ('" + QuoteForLog(track.name) +
                             "') has an unusable name or file name");
    // Find returns the first match, so a repeated name would leave the later track out of its
    // reach.
    if (!names.insert(track.name).second) return Fail(error, "track name '" + QuoteForLog(track.name) + "' comes twice");
    if (!trackOfFile.emplace(track.file, i).second)
      return Fail(error, "file '" + QuoteForLog(track.file) + "' is listed twice");
    if (!IsSha256Hex(track.sha256))
      return Fail(error, "sha256 of '" + QuoteForLog(track.file) + "' is not 64 lower-case hex digits");
    // This cap limits what ReadEntry allocates later, since an entry must then have exactly the
    // listed size.
    if (track.size > MAX_FILE_BYTES)
      return Fail(error, "'" + QuoteForLog(track.file) + "' is listed larger than " + std::to_string(MAX_FILE_BYTES) +
                             " bytes");
    pack->tracks_.push_back(std::move(track));
  }

  // Then only the entries the manifest names, each read within its listed size.
  std::vector<bool> seen(pack->tracks_.size(), false);
  while ((next = nextHeader(why)) > 0) {
    const std::string file = entryName();
    const auto it = trackOfFile.find(file);
    if (it == trackOfFile.end())
      return Fail(error, "'" + QuoteForLog(file) + "' is in the archive but not in the manifest");
    Track& track = pack->tracks_[it->second];
    // Checked before reading, as a second entry of the same name would overwrite the bytes already
    // verified.
    if (seen[it->second]) return Fail(error, "'" + QuoteForLog(file) + "' comes twice in the archive");
    seen[it->second] = true;
    if (std::string kind = EntryKindProblem(entry); !kind.empty()) return Fail(error, "'" + QuoteForLog(file) + "' " + kind);
    const la_int64_t declared = archive_entry_size(entry);
    // Compared before ReadEntry, so the buffer is sized by a figure that both the manifest and the
    // entry header agree on.
    if (declared < 0 || static_cast<uint64_t>(declared) != track.size)
      return Fail(error, "'" + QuoteForLog(file) + "' holds " + std::to_string(declared) + " bytes, the manifest says " +
                             std::to_string(track.size));
    if (!ReadEntry(reader.get(), track.size, track.bytes, why))
      return Fail(error, "cannot read '" + QuoteForLog(file) + "' (" + why + ")");
    if (Sha256Hex(track.bytes) != track.sha256)
      return Fail(error, "'" + QuoteForLog(file) + "' does not match its checksum (damaged or altered download)");
  }
  // The loop ends both at the end of the archive and on damage. Damage is reported first;
  // otherwise it would look like a missing file.
  if (next < 0) return Fail(error, why);
  // Unlisted and repeated entries were refused above, so once no track is unseen, files and
  // manifest match one to one.
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) return Fail(error, "'" + QuoteForLog(pack->tracks_[i].file) + "' is listed but missing");
  return pack;
}

std::shared_ptr<MusicPack> MusicPack::LoadFile(const std::string& path, const PackIndex::Entry& expected,
                                               std::string* error) {
  std::string text;
  std::string why;
  if (!AtomicFile::ReadFile(path, text, &why, std::min(expected.size, MAX_PACK_BYTES))) return Fail(error, why);
  // ReadEntry copies each file into its track, so the pack does not depend on `text` after this
  // call.
  auto pack = FromMemory(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                         expected, &why);
  // FromMemory's text already starts with "music pack: ", so the path is appended here; going
  // through Fail again would repeat the prefix.
  if (!pack && error) *error = why + " [" + QuoteForLog(path) + "]";
  return pack;
}

// The pointer leads into tracks_ and is valid only while the pack lives.
const MusicPack::Track* MusicPack::Find(std::string_view name) const {
  for (const auto& track : tracks_)
    if (track.name == name) return &track;
  return nullptr;
}

std::vector<std::shared_ptr<AudioClip>> MusicPack::LoadClips(std::string* error) const {
  const std::string pack = "music pack '" + QuoteForLog(name_) + "': ";
  // Headers first: a pack of long silent tracks is refused before a single sample is decoded.
  uint64_t total = 0;
  for (const auto& track : tracks_) {
    uint64_t clipBytes = 0;
    std::string why;
    if (!AudioClip::MeasureMemory(track.bytes, clipBytes, &why)) {
      if (error) *error = pack + "track '" + QuoteForLog(track.name) + "': " + why;
      return {};
    }
    total += clipBytes;  // each is bounded by the track length cap, so 64 of them cannot overflow
    // Tested after each track, so measuring stops at the first one that takes the sum over the
    // limit.
    if (total > MAX_DECODED_BYTES) {
      if (error)
        *error = pack + "its tracks would decode to more than " + std::to_string(MAX_DECODED_BYTES >> 20) + " MiB";
      return {};
    }
  }
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const auto& track : tracks_) {
    std::string why;
    auto clip = AudioClip::LoadMemory(track.bytes, track.name, &why);
    if (!clip) {
      if (error) *error = pack + why;
      // Clips decoded so far are dropped. An empty list clearly means failure for a pack from
      // FromMemory, which refuses a manifest without files.
      return {};
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace vn
