// Feeds arbitrary bytes to the music pack reader as if they were the pack an index entry lists: a pack either
// opens with tracks that match its manifest or is refused with a reason; small packs are decoded too.
// Anything else, or a crash or sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/resources/music_pack.h"

namespace {

// The index entry a matching download would have: this size and checksum, and the name and track count its
// manifest text states (first "name" value, one "sha256" per track). Read loosely from the bytes so that
// mutations get past the checks that the pack is the one asked for; those checks have their own unit tests.
vn::PackIndex::Entry ListedFor(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  vn::PackIndex::Entry entry{"", bytes.size(), vn::MusicPack::Sha256Hex(bytes), 0};
  const size_t key = text.find("\"name\"");
  if (key != std::string_view::npos) {
    const size_t open = text.find('"', text.find(':', key));
    const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
    if (close != std::string_view::npos) entry.name = std::string(text.substr(open + 1, close - open - 1));
  }
  for (size_t at = text.find("\"sha256\""); at != std::string_view::npos; at = text.find("\"sha256\"", at + 1))
    ++entry.tracks;
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vnfuzz::Check;
  static const bool quiet =
      (vn::Log::SetConsoleLevel(static_cast<vn::LogLevel>(static_cast<int>(vn::LogLevel::Error) + 1)), true);
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  const vn::PackIndex::Entry expected = ListedFor(bytes);
  std::string error;
  auto pack = vn::MusicPack::FromMemory(bytes, expected, &error);
  if (!pack) {
    Check(!error.empty());
    return 0;
  }
  Check(pack->Name() == expected.name && pack->Tracks().size() == expected.tracks);
  for (const auto& track : pack->Tracks()) {
    Check(track.bytes.size() == track.size && vn::MusicPack::Sha256Hex(track.bytes) == track.sha256);
    Check(pack->Find(track.name) == &track);
  }
  // Decoding is the decoders' own targets' work; here it checks the pack's budget and all-or-nothing result.
  if (size <= 32 * 1024) {
    auto clips = pack->LoadClips(&error);
    Check(clips.empty() ? !error.empty() : clips.size() == pack->Tracks().size());
  }
  return 0;
}
