#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

class AudioClip;

/// One song's beat tracks as a downloadable pack: a tar archive (read with libarchive, optionally
/// gzip-compressed) holding "manifest.json" and the audio files it lists, in track order:
///
///   { "format": 1, "name": "driftwood",
///     "files": [ { "name": "1_pulse", "file": "1_pulse.ogg", "size": 51234, "sha256": "<64 hex digits>" }, ... ] }
///
/// Opening checks everything before anything is handed out: every listed file is present once, with the
/// listed size and SHA-256; names and file names are unique plain names; the archive holds nothing else.
/// A pack that fails any check is refused whole (null and an error text), so a damaged or tampered
/// download never yields half a song. Packs come from outside, so sizes are capped before reading.
class MusicPack {
 public:
  struct Track {
    std::string name;            ///< clip name, e.g. "1_pulse"
    std::string file;            ///< file name inside the archive
    std::string sha256;          ///< lower-case hex, as checked
    std::vector<uint8_t> bytes;  ///< the audio file (Ogg Vorbis or WAV)
  };

  static constexpr std::string_view MANIFEST_NAME = "manifest.json";
  static constexpr int MANIFEST_FORMAT = 1;
  static constexpr uint64_t MAX_FILE_BYTES = 32ull << 20;
  static constexpr uint64_t MAX_MANIFEST_BYTES = 1ull << 20;
  static constexpr size_t MAX_FILES = 64;

  static std::shared_ptr<MusicPack> FromMemory(std::span<const uint8_t> archive, std::string* error = nullptr);
  static std::shared_ptr<MusicPack> LoadFile(const std::string& path, std::string* error = nullptr);

  /// The manifest's "name" (the pack name the game asked for).
  const std::string& Name() const { return name_; }
  /// In manifest order, which is the song's track order.
  const std::vector<Track>& Tracks() const { return tracks_; }
  /// Null when no track has that name.
  const Track* Find(std::string_view name) const;
  /// Every track decoded into a clip named after it, in manifest order; empty with `error` set when one of
  /// them does not decode (a song with a missing track would play out of step).
  std::vector<std::shared_ptr<AudioClip>> LoadClips(std::string* error = nullptr) const;

  /// Lower-case hex SHA-256 of `bytes` (also what the pack index lists for each pack file).
  static std::string Sha256Hex(std::span<const uint8_t> bytes);

 private:
  std::string name_;
  std::vector<Track> tracks_;
};

}  // namespace vn
