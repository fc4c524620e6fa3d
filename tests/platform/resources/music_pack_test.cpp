#include "platform/resources/music_pack.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A tiny valid WAV: mono 16-bit, `frames` samples of a quiet tone.
Bytes Wav(int frames, int rate = 48000) {
  Bytes out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + frames * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(frames * 2);
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.05))));
  return out;
}

struct File {
  std::string name;
  Bytes bytes;
  int type = AE_IFREG;
};

Bytes Tar(const std::vector<File>& files) {
  Bytes buffer(1 << 20);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  for (const auto& f : files) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, f.name.c_str());
    archive_entry_set_filetype(e, static_cast<unsigned>(f.type));
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, f.type == AE_IFREG ? static_cast<la_int64_t>(f.bytes.size()) : 0);
    archive_write_header(a, e);
    if (f.type == AE_IFREG) archive_write_data(a, f.bytes.data(), f.bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  buffer.resize(used);
  return buffer;
}

nlohmann::json Entry(const std::string& name, const std::string& file, const Bytes& bytes) {
  return {{"name", name}, {"file", file}, {"size", bytes.size()}, {"sha256", vn::MusicPack::Sha256Hex(bytes)}};
}

// A well-formed three-track pack; tests break one thing at a time.
struct PackParts {
  Bytes pulse = Wav(4800), bass = Wav(4800), lead = Wav(4800);
  nlohmann::json manifest = {{"format", 1},
                             {"name", "driftwood"},
                             {"files", {Entry("1_pulse", "1_pulse.wav", Wav(4800)), Entry("2_bass", "2_bass.wav", Wav(4800)),
                                        Entry("3_lead", "3_lead.wav", Wav(4800))}}};
  std::vector<File> Files() const {
    return {{"manifest.json", ToBytes(manifest.dump())},
            {"3_lead.wav", lead},
            {"1_pulse.wav", pulse},
            {"2_bass.wav", bass}};
  }
  Bytes Archive() const { return Tar(Files()); }
};

}  // namespace

TEST(MusicPack, Sha256MatchesKnownDigests) {
  EXPECT_EQ(vn::MusicPack::Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(vn::MusicPack::Sha256Hex(ToBytes("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits in the first block, so padding spills into a second one.
  EXPECT_EQ(vn::MusicPack::Sha256Hex(ToBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(vn::MusicPack::Sha256Hex(Bytes(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(MusicPack, HandsOutTracksInManifestOrderWhateverTheArchiveOrder) {
  PackParts parts;
  std::string error;
  auto pack = vn::MusicPack::FromMemory(parts.Archive(), &error);
  ASSERT_TRUE(pack) << error;
  EXPECT_EQ(pack->Name(), "driftwood");
  ASSERT_EQ(pack->Tracks().size(), 3u);
  EXPECT_EQ(pack->Tracks()[0].name, "1_pulse");
  EXPECT_EQ(pack->Tracks()[1].name, "2_bass");
  EXPECT_EQ(pack->Tracks()[2].name, "3_lead");
  EXPECT_EQ(pack->Tracks()[1].bytes, parts.bass);
  ASSERT_NE(pack->Find("3_lead"), nullptr);
  EXPECT_EQ(pack->Find("3_lead")->file, "3_lead.wav");
  EXPECT_EQ(pack->Find("4_none"), nullptr);

  auto clips = pack->LoadClips(&error);
  ASSERT_EQ(clips.size(), 3u) << error;
  EXPECT_EQ(clips[0]->name(), "1_pulse");
  EXPECT_EQ(clips[2]->frames(), 4800);
}

TEST(MusicPack, ReadsGzipCompressedPacks) {
  PackParts parts;
  Bytes buffer(1 << 20);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  archive_write_add_filter_gzip(a);
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  for (const auto& f : parts.Files()) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, f.name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_size(e, static_cast<la_int64_t>(f.bytes.size()));
    archive_write_header(a, e);
    archive_write_data(a, f.bytes.data(), f.bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  buffer.resize(used);
  std::string error;
  auto pack = vn::MusicPack::FromMemory(buffer, &error);
  ASSERT_TRUE(pack) << error;
  EXPECT_EQ(pack->Tracks().size(), 3u);
}

TEST(MusicPack, RefusesPacksThatDoNotMatchTheirManifest) {
  struct Case {
    const char* why;
    std::function<std::vector<File>(PackParts&)> make;
    const char* expected;  // part of the error text
  };
  const std::vector<Case> cases = {
      {"one byte of a track changed", [](PackParts& p) { p.bass[60] ^= 1; return p.Files(); }, "checksum"},
      {"a track shorter than listed",
       [](PackParts& p) { p.lead.pop_back(); return p.Files(); }, "the manifest says"},
      {"a listed track missing",
       [](PackParts& p) { auto f = p.Files(); f.pop_back(); return f; }, "listed but missing"},
      {"an unlisted file smuggled in",
       [](PackParts& p) { auto f = p.Files(); f.push_back({"extra.ogg", Wav(10)}); return f; }, "not in the manifest"},
      {"no manifest", [](PackParts& p) { auto f = p.Files(); f.erase(f.begin()); return f; }, "no manifest.json"},
      {"manifest is not JSON",
       [](PackParts& p) { auto f = p.Files(); f[0].bytes = ToBytes("{\"format\": 1,"); return f; }, "not a JSON object"},
      {"unknown manifest format",
       [](PackParts& p) { p.manifest["format"] = 2; return p.Files(); }, "format"},
      {"manifest entry without checksum",
       [](PackParts& p) { p.manifest["files"][0].erase("sha256"); return p.Files(); }, "lacks"},
      {"upper-case checksum",
       [](PackParts& p) {
         std::string s = p.manifest["files"][0]["sha256"];
         for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         p.manifest["files"][0]["sha256"] = s;
         return p.Files();
       },
       "lower-case"},
      {"two tracks with one name",
       [](PackParts& p) { p.manifest["files"][1]["name"] = "1_pulse"; return p.Files(); }, "comes twice"},
      {"one file listed twice",
       [](PackParts& p) { p.manifest["files"][1]["file"] = "1_pulse.wav"; return p.Files(); }, "listed twice"},
      {"a manifest file name climbing out",
       [](PackParts& p) { p.manifest["files"][0]["file"] = "../1_pulse.wav"; return p.Files(); }, "unusable name"},
      {"an archive entry in a folder",
       [](PackParts& p) { auto f = p.Files(); f[1].name = "sub/3_lead.wav"; return f; }, "not a plain file name"},
      {"a symbolic link", [](PackParts& p) { auto f = p.Files(); f.push_back({"link", {}, AE_IFLNK}); return f; },
       "not a plain file"},
  };
  for (const auto& c : cases) {
    PackParts parts;
    std::string error;
    auto pack = vn::MusicPack::FromMemory(Tar(c.make(parts)), &error);
    EXPECT_FALSE(pack) << c.why;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.why << ": " << error;
  }
}

TEST(MusicPack, RefusesNonArchivesAndOversizedEntries) {
  std::string error;
  EXPECT_FALSE(vn::MusicPack::FromMemory(ToBytes("this is not a tar file at all"), &error));
  EXPECT_FALSE(error.empty());

  // A declared size past the cap is refused before anything is allocated for it.
  PackParts parts;
  Bytes tar = parts.Archive();
  Bytes huge(512, 0);
  std::memcpy(huge.data(), "big.ogg", 7);
  std::memcpy(huge.data() + 100, "0000644", 7);
  std::memcpy(huge.data() + 124, "77777777777", 11);  // about 8 GiB in octal
  huge[156] = '0';
  std::memcpy(huge.data() + 257, "ustar", 6);
  huge[263] = '0';
  huge[264] = '0';
  std::memset(huge.data() + 148, ' ', 8);
  unsigned sum = 0;
  for (uint8_t b : huge) sum += b;
  std::snprintf(reinterpret_cast<char*>(huge.data()) + 148, 8, "%06o", sum);
  Bytes withHuge = huge;
  withHuge.insert(withHuge.end(), tar.begin(), tar.end());
  EXPECT_FALSE(vn::MusicPack::FromMemory(withHuge, &error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;

  EXPECT_FALSE(vn::MusicPack::LoadFile("/nonexistent/vornelle/pack", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(MusicPack, LoadClipsFailsWholeWhenOneTrackIsNotAudio) {
  PackParts parts;
  parts.lead = ToBytes("not audio");
  parts.manifest["files"][2] = Entry("3_lead", "3_lead.wav", parts.lead);
  parts.manifest["files"][0] = Entry("1_pulse", "1_pulse.wav", parts.pulse);
  parts.manifest["files"][1] = Entry("2_bass", "2_bass.wav", parts.bass);
  std::string error;
  auto pack = vn::MusicPack::FromMemory(parts.Archive(), &error);
  ASSERT_TRUE(pack) << error;  // checksums are fine; the content is the problem
  EXPECT_TRUE(pack->LoadClips(&error).empty());
  EXPECT_NE(error.find("3_lead"), std::string::npos) << error;
}
