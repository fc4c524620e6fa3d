#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/pack_index.h"

namespace vn {

class AudioClip;

/// One song's beat tracks as a downloadable pack: an uncompressed tar archive (read with libarchive) holding
/// "manifest.json" first, then the audio files it lists, in any order:
///
///   { "format": 1, "name": "driftwood",
///     "files": [ { "name": "1_pulse", "file": "1_pulse.ogg", "size": 51234, "sha256": "<64 hex digits>" }, ... ] }
///
/// The manifest's "files" are in track order. Opening checks everything before anything is handed out: the
/// pack file has the size and SHA-256 its pack index entry lists; the manifest has the name and track count
/// asked for; every entry after it is a file the manifest names, once, with the listed size and SHA-256, and
/// nothing else is there. A pack that fails any check is refused whole (null and an error text), so a
/// damaged, tampered or mislabelled download never yields half a song or another song. Packs come from
/// outside, so every size is capped before anything is read or allocated for it.
class MusicPack {
 public:
  struct Track {
    std::string name;            ///< clip name, e.g. "1_pulse"
    std::string file;            ///< file name inside the archive
    std::string sha256;          ///< lower-case hex, as checked
    uint64_t size = 0;           ///< bytes, as listed and checked
    std::vector<uint8_t> bytes;  ///< the audio file (Ogg Vorbis or WAV)
  };

  static constexpr std::string_view MANIFEST_NAME = "manifest.json";
  static constexpr int MANIFEST_FORMAT = 1;
  static constexpr uint64_t MAX_FILE_BYTES = 32ull << 20;
  static constexpr uint64_t MAX_MANIFEST_BYTES = 1ull << 20;
  static constexpr size_t MAX_FILES = 64;
  /// A whole pack file; the largest shipped pack is under 2 MB.
  static constexpr uint64_t MAX_PACK_BYTES = 64ull << 20;
  /// All of a pack's clips together once decoded (about 23 minutes of stereo at the mixer rate); the
  /// shipped songs take under 80 MB.
  static constexpr uint64_t MAX_DECODED_BYTES = 512ull << 20;

  /// `expected` is the pack index's entry for the pack the game asked for.
  static std::shared_ptr<MusicPack> FromMemory(std::span<const uint8_t> archive, const PackIndex::Entry& expected,
                                               std::string* error = nullptr);
  /// Reads no more than `expected.size` bytes of the file.
  static std::shared_ptr<MusicPack> LoadFile(const std::string& path, const PackIndex::Entry& expected,
                                             std::string* error = nullptr);

  /// The manifest's "name" (the pack name the game asked for).
  const std::string& Name() const { return name_; }
  /// In manifest order, which is the song's track order.
  const std::vector<Track>& Tracks() const { return tracks_; }
  /// Null when no track has that name.
  const Track* Find(std::string_view name) const;
  /// Every track decoded into a clip named after it, in manifest order; empty with `error` set when one of
  /// them does not decode (a song with a missing track would play out of step), or when together they would
  /// take more than MAX_DECODED_BYTES (measured from their headers before any is decoded).
  std::vector<std::shared_ptr<AudioClip>> LoadClips(std::string* error = nullptr) const;

  /// Lower-case hex SHA-256 of `bytes` (also what the pack index lists for each pack file).
  static std::string Sha256Hex(std::span<const uint8_t> bytes);
  /// A plain file name: no folders, no "." or "..", no control characters, at most 128 bytes.
  static bool IsPlainName(std::string_view name);
  /// 64 lower-case hex digits.
  static bool IsSha256Hex(std::string_view text);

 private:
  std::string name_;
  std::vector<Track> tracks_;
};

}  // namespace vn
