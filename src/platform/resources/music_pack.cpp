/*
 * Opens a song's tar pack from memory or disk, verifies it and decodes its tracks into clips.
 * FromMemory works from the outside in: whole-file size and digest, then the manifest, then each
 * archive entry against the track record the manifest produced. The records are built in manifest
 * order and filled in archive order, with a map from file name to track index joining the two. Any
 * failure returns null through Fail and drops the partly built pack. LoadClips works on the
 * verified bytes later, measuring all tracks before decoding the first.
 */
#include "platform/resources/music_pack.h"

#include <archive.h>
#include <archive_entry.h>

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

// FIPS 180-4 SHA-256; small enough to keep here rather than pull in a crypto library for one checksum.
class Sha256 {
 public:
  // Bytes collect in block_ and are compressed whenever 64 are present, so input may arrive in
  // pieces of any length. Between calls blockUsed_ stays within 0..63.
  void Update(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      block_[blockUsed_++] = data[i];
      if (blockUsed_ == 64) {
        Compress();
        blockUsed_ = 0;
      }
    }
    bits_ += static_cast<uint64_t>(size) * 8;
  }

  // Pads the message and returns the digest. This changes the running state, so an instance yields
  // one digest and cannot be continued afterwards.
  std::array<uint8_t, 32> Finish() {
    // Saved first, because the padding below also goes through Update and would be counted in
    // bits_.
    uint64_t bits = bits_;
    uint8_t pad = 0x80;
    // After the 0x80 byte, zeros run up to offset 56 so that the 8 length bytes end the block
    // exactly. With 3 bytes of input the marker lands at offset 3 and one block is enough; with
    // 60, the zeros run past offset 63 into a second block.
    Update(&pad, 1);
    uint8_t zero = 0;
    while (blockUsed_ != 56) Update(&zero, 1);
    uint8_t length[8];
    // The length goes in big-endian: for 3 input bytes, 24 bits, the first seven bytes are 0 and
    // the last is 24.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(length, 8);
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<uint8_t>(h_[i] >> (24 - 8 * b));
    return out;
  }

 private:
  // Valid for n from 1 to 31; with 0 the left shift would be by 32, which is undefined. The calls
  // here use 2 to 25.
  static uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

  // Mixes the full block_ into h_. All sums rely on uint32_t wrapping modulo 2^32.
  void Compress() {
    static constexpr uint32_t K[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    uint32_t w[64];
    // The words are assembled big-endian by shifts, so the digest does not depend on the host byte
    // order.
    for (int i = 0; i < 16; ++i)
      w[i] = (uint32_t(block_[i * 4]) << 24) | (uint32_t(block_[i * 4 + 1]) << 16) |
             (uint32_t(block_[i * 4 + 2]) << 8) | uint32_t(block_[i * 4 + 3]);
    // Each further word builds on words 2, 7, 15 and 16 places back, so the schedule has to be
    // filled in ascending order.
    for (int i = 16; i < 64; ++i) {
      uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
      uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
      uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The shift runs from h back to a so that each variable takes its neighbour's old value; e
      // and a come out of the two sums computed before anything moved.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // The result is added to the previous state rather than replacing it, which chains every block
    // to those before it.
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    h_[5] += f;
    h_[6] += g;
    h_[7] += h;
  }

  uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  uint8_t block_[64] = {};
  size_t blockUsed_ = 0;
  uint64_t bits_ = 0;
};

// Lets unique_ptr release the reader on each early return of FromMemory.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

// Returns the null pack so that a check can report and leave in one statement; the text is dropped
// when the caller passed no error string.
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
  // Allocates the full size up front, so callers must have capped it. A size of 0 skips the loop
  // and succeeds with empty data.
  data.assign(static_cast<size_t>(size), 0);
  size_t got = 0;
  while (got < data.size()) {
    // One call may deliver fewer bytes than asked for, so reading continues at the offset reached.
    // Zero before the buffer is full means the entry ended early.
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
  // A hard link can carry the regular file type, so the link target is checked as well.
  if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr)
    return "is not a plain file (a pack holds only files)";
  if (archive_entry_sparse_count(entry) > 0) return "is a sparse file (a pack stores every file whole)";
  return {};
}

}  // namespace

bool MusicPack::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  // Iterating as unsigned char keeps UTF-8 bytes of 0x80 and above from looking negative and
  // failing the control character test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

bool MusicPack::IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  // isxdigit accepts both cases, so upper case is excluded separately. Digests are compared as
  // strings with Sha256Hex output, where "AB" and "ab" would differ.
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string MusicPack::Sha256Hex(std::span<const uint8_t> bytes) {
  Sha256 sha;
  sha.Update(bytes.data(), bytes.size());
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  // High half first: the byte 0x4f becomes "4" and then "f".
  for (uint8_t b : sha.Finish()) {
    out.push_back(HEX[b >> 4]);
    out.push_back(HEX[b & 15]);
  }
  return out;
}

// Checks run from cheap to costly: the two size comparisons come before the hash over all bytes,
// and the hash before libarchive sees the data. The track bytes are copied out of the input, so
// the span need only live for this call.
std::shared_ptr<MusicPack> MusicPack::FromMemory(std::span<const uint8_t> bytes, const PackIndex::Entry& expected,
                                                 std::string* error) {
  // The pack asked for, byte for byte, before a single header of it is parsed.
  if (bytes.size() > MAX_PACK_BYTES) return Fail(error, "larger than " + std::to_string(MAX_PACK_BYTES) + " bytes");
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
  // Tar is the one format enabled, and no decompression filter is.
  archive_read_support_format_tar(reader.get());
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
    return Fail(error, "not a tar archive (" + ArchiveError(reader.get()) + ")");

  // The manifest comes first, so that every later entry is checked against it before it is read.
  archive_entry* entry = nullptr;
  // Returns 1 with entry set, 0 at the end of the archive and -1 with why filled. A warning status
  // still counts as a usable entry. The reader owns entry and reuses it, so nothing taken from it
  // by pointer may be kept past the next call.
  auto nextHeader = [&](std::string& why) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) return 0;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      why = "damaged archive (" + ArchiveError(reader.get()) + ")";
      return -1;
    }
    return 1;
  };
  // A missing path becomes an empty name, which can match no track because IsPlainName refuses
  // empty file names.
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
  // The size is signed, so negative values are refused before the cast; the cap then bounds the
  // allocation in ReadEntry.
  const la_int64_t manifestSize = archive_entry_size(entry);
  if (manifestSize < 0 || static_cast<uint64_t>(manifestSize) > MAX_MANIFEST_BYTES)
    return Fail(error, std::string(MANIFEST_NAME) + " is larger than " + std::to_string(MAX_MANIFEST_BYTES) + " bytes");
  std::vector<uint8_t> manifestBytes;
  if (!ReadEntry(reader.get(), static_cast<uint64_t>(manifestSize), manifestBytes, why))
    return Fail(error, "cannot read " + std::string(MANIFEST_NAME) + " (" + why + ")");
  const std::string_view manifestText(reinterpret_cast<const char*>(manifestBytes.data()), manifestBytes.size());
  // Depth is measured on the raw text, before the parser builds any nested values from it.
  if (JsonNestsDeeperThan(manifestText))
    return Fail(error, std::string(MANIFEST_NAME) + " nests deeper than " + std::to_string(kMaxOutsideJsonDepth) +
                           " levels");
  // With exceptions off, a syntax error gives a discarded value, which is not an object, so the
  // next check covers broken JSON too.
  const nlohmann::json manifest = nlohmann::json::parse(manifestText, nullptr, /*allow_exceptions=*/false);
  if (!manifest.is_object()) return Fail(error, std::string(MANIFEST_NAME) + " is not a JSON object");
  const auto format = manifest.find("format");
  // The number has to be written as an integer: 1 passes, 1.0 does not.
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

  auto pack = std::make_shared<MusicPack>();
  pack->name_ = expected.name;
  std::set<std::string> names;
  // Maps a file name to its index in tracks_, which lets the archive hold the files in another
  // order than the manifest.
  std::map<std::string, size_t> trackOfFile;
  for (size_t i = 0; i < files->size(); ++i) {
    const nlohmann::json& item = (*files)[i];
    // The order within each pair matters: operator[] on a const object needs the key to exist, so
    // contains comes first. The unsigned test rules out negative and fractional sizes.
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
    // The manifest's own name is refused as a track file, since that entry has already been
    // consumed.
    if (!IsPlainName(track.name) || !IsPlainName(track.file) || track.file == MANIFEST_NAME)
      return Fail(error, "manifest entry " + std::to_string(i) + " ('" + QuoteForLog(track.name) +
                             "') has an unusable name or file name");
    if (!names.insert(track.name).second) return Fail(error, "track name '" + QuoteForLog(track.name) + "' comes twice");
    if (!trackOfFile.emplace(track.file, i).second)
      return Fail(error, "file '" + QuoteForLog(track.file) + "' is listed twice");
    if (!IsSha256Hex(track.sha256))
      return Fail(error, "sha256 of '" + QuoteForLog(track.file) + "' is not 64 lower-case hex digits");
    // Caps what the entry loop will later allocate for this track.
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
    // The reference stays valid because tracks_ no longer grows at this point.
    Track& track = pack->tracks_[it->second];
    if (seen[it->second]) return Fail(error, "'" + QuoteForLog(file) + "' comes twice in the archive");
    seen[it->second] = true;
    if (std::string kind = EntryKindProblem(entry); !kind.empty()) return Fail(error, "'" + QuoteForLog(file) + "' " + kind);
    const la_int64_t declared = archive_entry_size(entry);
    // Equality with the listed size, already capped above, means ReadEntry never allocates more
    // than MAX_FILE_BYTES for a track.
    if (declared < 0 || static_cast<uint64_t>(declared) != track.size)
      return Fail(error, "'" + QuoteForLog(file) + "' holds " + std::to_string(declared) + " bytes, the manifest says " +
                             std::to_string(track.size));
    if (!ReadEntry(reader.get(), track.size, track.bytes, why))
      return Fail(error, "cannot read '" + QuoteForLog(file) + "' (" + why + ")");
    if (Sha256Hex(track.bytes) != track.sha256)
      return Fail(error, "'" + QuoteForLog(file) + "' does not match its checksum (damaged or altered download)");
  }
  // The loop ends both at the end of the archive and on damage; only a negative value is an error.
  // It is tested before the search for missing files so that the damage itself is reported.
  if (next < 0) return Fail(error, why);
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) return Fail(error, "'" + QuoteForLog(pack->tracks_[i].file) + "' is listed but missing");
  return pack;
}

std::shared_ptr<MusicPack> MusicPack::LoadFile(const std::string& path, const PackIndex::Entry& expected,
                                               std::string* error) {
  std::string text;
  std::string why;
  // The smaller of the two limits applies, so even an oversized index entry cannot raise the read
  // limit above MAX_PACK_BYTES.
  if (!AtomicFile::ReadFile(path, text, &why, std::min(expected.size, MAX_PACK_BYTES))) return Fail(error, why);
  auto pack = FromMemory(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                         expected, &why);
  // FromMemory has already put the "music pack: " prefix on its text, so only the path is added.
  if (!pack && error) *error = why + " [" + QuoteForLog(path) + "]";
  return pack;
}

// Names are unique within a pack, so the first match is the sole one. The pointer refers into
// tracks_ and lasts no longer than the pack.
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
  // Collected locally, so a track that fails to decode discards the clips made before it.
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const auto& track : tracks_) {
    std::string why;
    auto clip = AudioClip::LoadMemory(track.bytes, track.name, &why);
    if (!clip) {
      if (error) *error = pack + why;
      return {};
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace vn
