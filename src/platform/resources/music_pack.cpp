#include "platform/resources/music_pack.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/audio/audio_clip.h"

namespace vn {

namespace {

// FIPS 180-4 SHA-256; small enough to keep here rather than pull in a crypto library for one checksum.
class Sha256 {
 public:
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

  std::array<uint8_t, 32> Finish() {
    uint64_t bits = bits_;
    uint8_t pad = 0x80;
    Update(&pad, 1);
    uint8_t zero = 0;
    while (blockUsed_ != 56) Update(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(length, 8);
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<uint8_t>(h_[i] >> (24 - 8 * b));
    return out;
  }

 private:
  static uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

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
    for (int i = 0; i < 16; ++i)
      w[i] = (uint32_t(block_[i * 4]) << 24) | (uint32_t(block_[i * 4 + 1]) << 16) |
             (uint32_t(block_[i * 4 + 2]) << 8) | uint32_t(block_[i * 4 + 3]);
    for (int i = 16; i < 64; ++i) {
      uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
      uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
      uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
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

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

// A plain file name: no folders, no "." or "..", no control characters, so nothing in a manifest can
// point outside the pack or clash with another entry through a different spelling.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

bool IsSha256Hex(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

std::shared_ptr<MusicPack> Fail(std::string* error, const std::string& why) {
  if (error) *error = "music pack: " + why;
  return nullptr;
}

}  // namespace

std::string MusicPack::Sha256Hex(std::span<const uint8_t> bytes) {
  Sha256 sha;
  sha.Update(bytes.data(), bytes.size());
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : sha.Finish()) {
    out.push_back(HEX[b >> 4]);
    out.push_back(HEX[b & 15]);
  }
  return out;
}

std::shared_ptr<MusicPack> MusicPack::FromMemory(std::span<const uint8_t> bytes, std::string* error) {
  std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
  if (!reader) return Fail(error, "libarchive could not start");
  archive_read_support_format_tar(reader.get());
  archive_read_support_filter_gzip(reader.get());
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
    return Fail(error, std::string("not an archive (") + archive_error_string(reader.get()) + ")");

  // Read every entry first; the manifest may sit anywhere in the archive.
  std::map<std::string, std::vector<uint8_t>> files;
  archive_entry* entry = nullptr;
  for (;;) {
    int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
      return Fail(error, std::string("damaged archive (") + archive_error_string(reader.get()) + ")");
    const char* rawName = archive_entry_pathname(entry);
    std::string name = rawName ? rawName : "";
    if (archive_entry_filetype(entry) != AE_IFREG)
      return Fail(error, "'" + name + "' is not a plain file (a pack holds only files)");
    if (!IsPlainName(name)) return Fail(error, "entry name '" + name + "' is not a plain file name");
    if (files.count(name)) return Fail(error, "'" + name + "' comes twice in the archive");
    if (files.size() > MAX_FILES) return Fail(error, "more than " + std::to_string(MAX_FILES) + " files");
    const uint64_t cap = name == MANIFEST_NAME ? MAX_MANIFEST_BYTES : MAX_FILE_BYTES;
    const la_int64_t declared = archive_entry_size(entry);
    if (declared < 0 || static_cast<uint64_t>(declared) > cap)
      return Fail(error, "'" + name + "' is larger than " + std::to_string(cap) + " bytes");
    std::vector<uint8_t> data(static_cast<size_t>(declared));
    size_t got = 0;
    while (got < data.size()) {
      la_ssize_t n = archive_read_data(reader.get(), data.data() + got, data.size() - got);
      if (n < 0) return Fail(error, "cannot read '" + name + "' (" + archive_error_string(reader.get()) + ")");
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    if (got != data.size()) return Fail(error, "'" + name + "' is cut short");
    files.emplace(std::move(name), std::move(data));
  }

  auto manifestIt = files.find(std::string(MANIFEST_NAME));
  if (manifestIt == files.end()) return Fail(error, "no " + std::string(MANIFEST_NAME) + " in the archive");
  nlohmann::json manifest = nlohmann::json::parse(manifestIt->second.begin(), manifestIt->second.end(), nullptr,
                                                  /*allow_exceptions=*/false);
  if (!manifest.is_object()) return Fail(error, std::string(MANIFEST_NAME) + " is not a JSON object");
  if (!manifest.contains("format") || !manifest["format"].is_number_integer() ||
      manifest["format"].get<int64_t>() != MANIFEST_FORMAT)
    return Fail(error, "manifest format is not " + std::to_string(MANIFEST_FORMAT));
  if (!manifest.contains("name") || !manifest["name"].is_string() || manifest["name"].get<std::string>().empty())
    return Fail(error, "manifest has no \"name\"");
  if (!manifest.contains("files") || !manifest["files"].is_array() || manifest["files"].empty())
    return Fail(error, "manifest lists no files");

  auto pack = std::make_shared<MusicPack>();
  pack->name_ = manifest["name"].get<std::string>();
  std::set<std::string> names;
  std::set<std::string> listed;
  for (const auto& item : manifest["files"]) {
    const bool wellFormed = item.is_object() && item.contains("name") && item["name"].is_string() &&
                            item.contains("file") && item["file"].is_string() && item.contains("size") &&
                            item["size"].is_number_unsigned() && item.contains("sha256") &&
                            item["sha256"].is_string();
    if (!wellFormed) return Fail(error, "a manifest entry lacks name, file, size or sha256: " + item.dump());
    Track track;
    track.name = item["name"].get<std::string>();
    track.file = item["file"].get<std::string>();
    track.sha256 = item["sha256"].get<std::string>();
    const uint64_t size = item["size"].get<uint64_t>();
    if (!IsPlainName(track.name) || !IsPlainName(track.file) || track.file == MANIFEST_NAME)
      return Fail(error, "manifest entry '" + track.name + "' has an unusable name or file name");
    if (!names.insert(track.name).second) return Fail(error, "track name '" + track.name + "' comes twice");
    if (!listed.insert(track.file).second) return Fail(error, "file '" + track.file + "' is listed twice");
    if (!IsSha256Hex(track.sha256)) return Fail(error, "sha256 of '" + track.file + "' is not 64 lower-case hex digits");
    auto fileIt = files.find(track.file);
    if (fileIt == files.end()) return Fail(error, "'" + track.file + "' is listed but missing");
    if (fileIt->second.size() != size)
      return Fail(error, "'" + track.file + "' holds " + std::to_string(fileIt->second.size()) +
                             " bytes, the manifest says " + std::to_string(size));
    if (Sha256Hex(fileIt->second) != track.sha256)
      return Fail(error, "'" + track.file + "' does not match its checksum (damaged or altered download)");
    track.bytes = std::move(fileIt->second);
    pack->tracks_.push_back(std::move(track));
  }
  for (const auto& [name, data] : files)
    if (name != MANIFEST_NAME && !listed.count(name))
      return Fail(error, "'" + name + "' is in the archive but not in the manifest");
  return pack;
}

std::shared_ptr<MusicPack> MusicPack::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open '" + path + "'");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(error, "cannot read '" + path + "'");
  std::string why;
  auto pack = FromMemory(bytes, &why);
  if (!pack && error) *error = why + " [" + path + "]";
  return pack;
}

const MusicPack::Track* MusicPack::Find(std::string_view name) const {
  for (const auto& track : tracks_)
    if (track.name == name) return &track;
  return nullptr;
}

std::vector<std::shared_ptr<AudioClip>> MusicPack::LoadClips(std::string* error) const {
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const auto& track : tracks_) {
    std::string why;
    auto clip = AudioClip::LoadMemory(track.bytes, track.name, &why);
    if (!clip) {
      if (error) *error = "music pack '" + name_ + "': " + why;
      return {};
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace vn
