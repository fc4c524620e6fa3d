/*
 * Builds music packs in memory, as tar archives that start with a JSON manifest followed by WAV
 * tracks, and checks which ones open and with what message the others are refused. A pack passes
 * through two layers of checks: its bytes against the pack index entry, then its contents against
 * its own manifest. Most refusal tests compute the index entry from the damaged bytes themselves,
 * so the first layer passes and the second has to find the fault. Decoding to clips is a separate,
 * later step with failures of its own.
 */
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
#include "platform/resources/pack_index.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A tiny valid WAV: mono 16-bit, `frames` samples of a quiet tone.
Bytes Wav(int frames, int rate = 48000) {
  // The header takes 44 bytes and each sample 2, so Wav(4800) is 9644 bytes long, a number that
  // comes back in an error text below. The same arguments give the same bytes each time.
  Bytes out;
  // WAV numbers are little-endian: lowest byte first.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte start, so it is the other 36 header bytes plus the
  // samples.
  u32(36 + frames * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  // Format 1 is plain PCM, followed by one channel.
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, then bytes per frame: one channel of 2 bytes.
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(frames * 2);
  // Goes through int16_t first so that negative samples keep their two's complement bits; a
  // negative double converted straight to an unsigned type is undefined.
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.05))));
  return out;
}

struct File {
  std::string name;
  Bytes bytes;
  // The libarchive file type; anything but a regular file is written with size 0 and no body.
  int type = AE_IFREG;
};

Bytes Tar(const std::vector<File>& files) {
  // The memory writer cannot grow its buffer, so it is made ample first: 1 MiB for the end of the
  // archive, plus 4096 bytes per entry for header and padding.
  size_t capacity = 1 << 20;
  for (const auto& f : files) capacity += f.bytes.size() + 4096;
  Bytes buffer(capacity);
  size_t used = 0;
  archive* a = archive_write_new();
  // This format writes plain ustar headers and adds a pax extended header only where an entry
  // needs one, such as for a long name.
  archive_write_set_format_pax_restricted(a);
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  for (const auto& f : files) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, f.name.c_str());
    archive_entry_set_filetype(e, static_cast<unsigned>(f.type));
    archive_entry_set_perm(e, 0644);
    // The size has to be set before the header is written, since the header carries it.
    archive_entry_set_size(e, f.type == AE_IFREG ? static_cast<la_int64_t>(f.bytes.size()) : 0);
    archive_write_header(a, e);
    if (f.type == AE_IFREG) archive_write_data(a, f.bytes.data(), f.bytes.size());
    archive_entry_free(e);
  }
  // Closing writes the end of the archive, so the final length in used is right only after this.
  archive_write_close(a);
  archive_write_free(a);
  buffer.resize(used);
  return buffer;
}

// Size and checksum come from the bytes passed in, so the entry is true only for an archive that
// holds exactly those bytes.
nlohmann::json Entry(const std::string& name, const std::string& file, const Bytes& bytes) {
  return {{"name", name}, {"file", file}, {"size", bytes.size()}, {"sha256", vn::MusicPack::Sha256Hex(bytes)}};
}

// What the pack index would list for these exact bytes.
vn::PackIndex::Entry Listed(const Bytes& archive, const std::string& name = "driftwood", size_t tracks = 3) {
  // The track count is not read from the archive; a pack with other than three tracks has to pass
  // its own.
  return {name, archive.size(), vn::MusicPack::Sha256Hex(archive), tracks};
}

// Lists the archive under its own size and checksum, so a damaged pack gets past the index checks
// and is judged by its manifest.
std::shared_ptr<vn::MusicPack> Open(const Bytes& archive, std::string* error) {
  return vn::MusicPack::FromMemory(archive, Listed(archive), error);
}

// A well-formed three-track pack; tests break one thing at a time.
struct PackParts {
  // The manifest below takes its checksums from fresh Wav(4800) calls and not from these members,
  // so changing a member makes the pack disagree with its manifest.
  Bytes pulse = Wav(4800), bass = Wav(4800), lead = Wav(4800);
  nlohmann::json manifest = {{"format", 1},
                             {"name", "driftwood"},
                             {"files", {Entry("1_pulse", "1_pulse.wav", Wav(4800)), Entry("2_bass", "2_bass.wav", Wav(4800)),
                                        Entry("3_lead", "3_lead.wav", Wav(4800))}}};
  // Puts the manifest first, as the reader demands, and the tracks out of manifest order on
  // purpose. Tests rely on the positions: 0 is the manifest, 1 the lead track, 3 the bass. The
  // manifest is turned into text here, so changes to it have to be made before this call.
  std::vector<File> Files() const {
    return {{"manifest.json", ToBytes(manifest.dump())},
            {"3_lead.wav", lead},
            {"1_pulse.wav", pulse},
            {"2_bass.wav", bass}};
  }
  Bytes Archive() const { return Tar(Files()); }
};

// One raw ustar header block, for sizes and layouts libarchive's writer will not produce.
Bytes UstarHeader(const std::string& name, const char* octalSize, char type = '0') {
  Bytes block(512, 0);
  // The name field is 100 bytes long and nothing here checks that; a longer name would run into
  // the mode field.
  std::memcpy(block.data(), name.data(), name.size());
  std::memcpy(block.data() + 100, "0000644", 7);
  // The size is text in octal digits, as tar stores it.
  std::memcpy(block.data() + 124, octalSize, std::strlen(octalSize));
  block[156] = static_cast<uint8_t>(type);
  // Six bytes take in the terminating zero, which is part of the ustar mark.
  std::memcpy(block.data() + 257, "ustar", 6);
  block[263] = '0';
  block[264] = '0';
  // The checksum is defined as the sum of all header bytes with its own field read as spaces, so
  // the spaces go in before summing.
  std::memset(block.data() + 148, ' ', 8);
  unsigned sum = 0;
  for (uint8_t b : block) sum += b;
  // Six octal digits and a zero take 7 of the 8 bytes; the last one stays a space, as the format
  // wants. The largest possible sum, 512 * 255, still fits in six octal digits.
  std::snprintf(reinterpret_cast<char*>(block.data()) + 148, 8, "%06o", sum);
  return block;
}

// The archive up to the end of its first entry (header and data padded to 512), without the end blocks.
Bytes FirstEntryOnly(const Bytes& tar, size_t dataSize) { return Bytes(tar.begin(), tar.begin() + 512 + (dataSize + 511) / 512 * 512); }

}  // namespace

TEST(MusicPack, Sha256MatchesKnownDigests) {
  // With no data at all, the padding alone makes up the one block hashed.
  EXPECT_EQ(vn::MusicPack::Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(vn::MusicPack::Sha256Hex(ToBytes("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits in the first block, so padding spills into a second one.
  EXPECT_EQ(vn::MusicPack::Sha256Hex(ToBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Exactly 15625 blocks of 64 bytes, so the padding needs a block of its own after a long run of
  // full ones.
  EXPECT_EQ(vn::MusicPack::Sha256Hex(Bytes(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(MusicPack, HandsOutTracksInManifestOrderWhateverTheArchiveOrder) {
  PackParts parts;
  std::string error;
  auto pack = Open(parts.Archive(), &error);
  ASSERT_TRUE(pack) << error;
  EXPECT_EQ(pack->Name(), "driftwood");
  ASSERT_EQ(pack->Tracks().size(), 3u);
  EXPECT_EQ(pack->Tracks()[0].name, "1_pulse");
  EXPECT_EQ(pack->Tracks()[1].name, "2_bass");
  EXPECT_EQ(pack->Tracks()[2].name, "3_lead");
  // Content has to follow the manifest entry, not the position in the archive, where the bass
  // comes last.
  EXPECT_EQ(pack->Tracks()[1].bytes, parts.bass);
  ASSERT_NE(pack->Find("3_lead"), nullptr);
  EXPECT_EQ(pack->Find("3_lead")->file, "3_lead.wav");
  EXPECT_EQ(pack->Find("4_none"), nullptr);

  auto clips = pack->LoadClips(&error);
  ASSERT_EQ(clips.size(), 3u) << error;
  EXPECT_EQ(clips[0]->name(), "1_pulse");
  // Wav writes at 48 kHz, which is also the mixer rate, so the frame count survives loading
  // unchanged.
  EXPECT_EQ(clips[2]->frames(), 4800);
}

TEST(MusicPack, RefusesPacksOtherThanTheOneAskedFor) {
  PackParts parts;
  const Bytes archive = parts.Archive();
  PackParts renamed;
  // Only the name inside the manifest changes; Listed still asks for driftwood.
  renamed.manifest["name"] = "lanterns";
  const Bytes lanterns = renamed.Archive();
  struct Case {
    const char* why;
    Bytes bytes;
    vn::PackIndex::Entry expected;
    const char* reason;
  };
  Bytes altered = archive;
  // Offset 700 lies 188 bytes into the manifest text, after its 512-byte header. The length stays
  // the same, so only the checksum can notice.
  altered[700] ^= 1;
  const Case cases[] = {
      {"a manifest named otherwise, though its bytes match the index entry", lanterns, Listed(lanterns),
       "names the pack 'lanterns', not 'driftwood'"},
      {"another track count than the song has", archive, Listed(archive, "driftwood", 7),
       "lists 3 tracks, the song 'driftwood' has 7"},
      {"a byte differs from what the index lists", altered, Listed(archive), "pack index checksum"},
      {"another size than the index lists", Bytes(archive.begin(), archive.end() - 512), Listed(archive),
       "the pack index says"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_FALSE(vn::MusicPack::FromMemory(c.bytes, c.expected, &error));
    // Being refused is not enough: the text has to show that the intended check did it, and not an
    // earlier one.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(MusicPack, RefusesPacksThatDoNotMatchTheirManifest) {
  struct Case {
    const char* why;
    // Gets a fresh set of parts. It either changes the parts and then calls Files(), or takes the
    // list from Files() and rearranges that.
    std::function<std::vector<File>(PackParts&)> make;
    const char* expected;  // part of the error text
  };
  // Each case breaks one thing. Where the manifest text is edited the tracks stay as they were, so
  // the case with an excessive size needs no large file: the claim alone has to be refused.
  const std::vector<Case> cases = {
      {"one byte of a track changed", [](PackParts& p) { p.bass[60] ^= 1; return p.Files(); }, "checksum"},
      {"a track shorter than listed",
       [](PackParts& p) { p.lead.pop_back(); return p.Files(); }, "the manifest says"},
      {"a listed track missing",
       [](PackParts& p) { auto f = p.Files(); f.pop_back(); return f; }, "listed but missing"},
      {"an unlisted file smuggled in",
       [](PackParts& p) { auto f = p.Files(); f.push_back({"extra.ogg", Wav(10)}); return f; }, "not in the manifest"},
      {"a listed file twice in the archive",
       [](PackParts& p) { auto f = p.Files(); f.push_back(f[1]); return f; }, "comes twice in the archive"},
      {"no manifest", [](PackParts& p) { auto f = p.Files(); f.erase(f.begin()); return f; },
       "does not start with manifest.json"},
      {"manifest after a track",
       [](PackParts& p) { auto f = p.Files(); std::swap(f[0], f[1]); return f; }, "does not start with manifest.json"},
      {"manifest is not JSON",
       [](PackParts& p) { auto f = p.Files(); f[0].bytes = ToBytes("{\"format\": 1,"); return f; }, "not a JSON object"},
      {"unknown manifest format",
       [](PackParts& p) { p.manifest["format"] = 2; return p.Files(); }, "format"},
      {"manifest entry without checksum",
       [](PackParts& p) { p.manifest["files"][0].erase("sha256"); return p.Files(); }, "manifest entry 0 lacks"},
      {"upper-case checksum",
       [](PackParts& p) {
         std::string s = p.manifest["files"][0]["sha256"];
         // toupper is undefined for negative values, which a plain char may hold, hence the cast.
         // Digits stay as they are.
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
      {"a listed size past the per-file cap",
       [](PackParts& p) { p.manifest["files"][0]["size"] = vn::MusicPack::MAX_FILE_BYTES + 1; return p.Files(); },
       "listed larger than"},
      {"an archive entry in a folder",
       [](PackParts& p) { auto f = p.Files(); f[1].name = "sub/3_lead.wav"; return f; }, "not in the manifest"},
      {"a symbolic link under a listed name",
       [](PackParts& p) { auto f = p.Files(); f[1] = {"3_lead.wav", {}, AE_IFLNK}; return f; }, "not a plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PackParts parts;
    std::string error;
    // The index entry is made from the altered archive, so its size and checksum match and the
    // refusal has to come from the contents.
    auto pack = Open(Tar(c.make(parts)), &error);
    EXPECT_FALSE(pack);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(MusicPack, HostileArchivesFailWithAClearMessage) {
  PackParts parts;
  const std::string manifestText = parts.manifest.dump();
  // Has no end blocks, so more entries can be appended straight after the manifest.
  const Bytes manifestOnly = FirstEntryOnly(parts.Archive(), manifestText.size());

  // A pax extended header (forced by a long name) cut inside its body: libarchive fails with no error text.
  Bytes paxCut = Tar({{std::string(150, 'x') + ".wav", Wav(10)}});
  // Keeps the 512-byte header of the extended entry and just 8 bytes of its body.
  paxCut.resize(520);

  // As many closing brackets as opening ones, so the text is still valid JSON and only its depth
  // can be refused. A parser that recursed for each level could run out of stack.
  std::string nested = std::string(80000, '[') + std::string(80000, ']');
  std::string deepText = manifestText;
  // The search string is 9 characters long, so the nested array goes in as the first element of
  // the file list.
  deepText.insert(deepText.find("\"files\":[") + 9, nested + ",");

  // A listed track whose header declares about 8 GiB: refused before anything is allocated for it.
  Bytes hugeEntry = manifestOnly;
  // Eleven octal sevens are 2^33 - 1 bytes, one short of 8 GiB. The manifest lists 44 + 4800 * 2 =
  // 9644 bytes for this track, and that is the figure the message quotes.
  const Bytes header = UstarHeader("3_lead.wav", "77777777777");
  hugeEntry.insert(hugeEntry.end(), header.begin(), header.end());
  hugeEntry.resize(hugeEntry.size() + 4096, 0);

  // The manifest's header promises more than the archive holds.
  Bytes cutManifest = manifestOnly;
  // The header survives with 88 bytes of manifest text after it.
  cutManifest.resize(600);

  Bytes gzip(1 << 20);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  // Written out by hand because Tar adds no compression; the entries themselves are the valid
  // ones, so the gzip layer is the only thing to object to.
  archive_write_add_filter_gzip(a);
  archive_write_open_memory(a, gzip.data(), gzip.size(), &used);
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
  gzip.resize(used);

  struct Case {
    const char* why;
    Bytes bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"cut inside a pax extended header", paxCut, "libarchive gave no detail"},
      {"a manifest nested 80000 levels deep", Tar({{"manifest.json", ToBytes(deepText)}}), "nests deeper than 64"},
      {"an 8 GiB entry header", hugeEntry, "the manifest says 9644"},
      {"a manifest cut short", cutManifest, "cannot read manifest.json"},
      {"gzip-compressed (a compressed pack could expand without bound)", gzip, "uncompressed tar"},
      {"not an archive at all", ToBytes("this is not a tar file at all"), "not a tar archive"},
      {"a control character in an entry name is quoted, not echoed",
       [&] {
         Bytes b = manifestOnly;
         // Size 0 means that no data blocks follow this header.
         Bytes h = UstarHeader("evil\x1b[2J.wav", "0");
         b.insert(b.end(), h.begin(), h.end());
         // Two blocks of zeros end a tar archive.
         b.resize(b.size() + 1024, 0);
         return b;
       }(),
       "'evil\\x1b[2J.wav' is in the archive but not in the manifest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_FALSE(Open(c.bytes, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 300);
    // The nested manifest alone is over 160000 characters, so quoting it would go far past this
    // bound.
    EXPECT_LT(error.size(), 400u) << "an outside value was echoed whole";
  }
}

TEST(MusicPack, LoadFileReadsNoMoreThanTheIndexListed) {
  vntest::TempFolder tmp;
  PackParts parts;
  const Bytes archive = parts.Archive();
  const std::string path = tmp / "driftwood";
  // The archive travels as a string here; the iterator pair keeps its zero bytes.
  ASSERT_TRUE(vn::AtomicFile::WriteAtomic(path, std::string(archive.begin(), archive.end())));
  std::string error;
  ASSERT_TRUE(vn::MusicPack::LoadFile(path, Listed(archive), &error)) << error;

  vn::PackIndex::Entry shorter = Listed(archive);
  // The file is now one byte longer than listed. The message names the limit, so the size stops
  // the load before any checksum could.
  shorter.size -= 1;
  EXPECT_FALSE(vn::MusicPack::LoadFile(path, shorter, &error));
  EXPECT_NE(error.find("is larger than " + std::to_string(shorter.size)), std::string::npos) << error;

  EXPECT_FALSE(vn::MusicPack::LoadFile("/nonexistent/vornelle/pack", Listed(archive), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(MusicPack, LoadClipsFailsWholeWhenOneTrackIsNotAudio) {
  PackParts parts;
  parts.lead = ToBytes("not audio");
  // The manifest is brought in line with the replaced bytes, so that opening the pack succeeds and
  // only decoding can fail.
  parts.manifest["files"][2] = Entry("3_lead", "3_lead.wav", parts.lead);
  parts.manifest["files"][0] = Entry("1_pulse", "1_pulse.wav", parts.pulse);
  parts.manifest["files"][1] = Entry("2_bass", "2_bass.wav", parts.bass);
  std::string error;
  auto pack = Open(parts.Archive(), &error);
  ASSERT_TRUE(pack) << error;  // checksums are fine; the content is the problem
  // No partial result: the two good tracks are not handed out without the third.
  EXPECT_TRUE(pack->LoadClips(&error).empty());
  EXPECT_NE(error.find("3_lead"), std::string::npos) << error;
}

TEST(MusicPack, LoadClipsRefusesAPackThatWouldDecodePastTheBudgetBeforeDecodingAny) {
  // Each track is within every per-file cap: 15 minutes of 8 kHz 8-bit mono (7.2 MB), which becomes 172.8 MB
  // at the mixer rate in 16-bit stereo. Four of them pass the pack budget; the fifth track is not audio, so a
  // reader that decoded before measuring would fail on it (or succeed) with another message.
  constexpr uint32_t frames = 15 * 60 * 8000;
  Bytes longWav;
  for (const char* tag : {"RIFF", "\0\0\0\0", "WAVE", "fmt "}) longWav.insert(longWav.end(), tag, tag + 4);
  const uint8_t fmt[] = {16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0};
  longWav.insert(longWav.end(), fmt, fmt + sizeof fmt);
  longWav.insert(longWav.end(), {'d', 'a', 't', 'a'});
  // One byte per frame, so the frame count is also the length of the data chunk.
  for (int i = 0; i < 4; ++i) longWav.push_back(static_cast<uint8_t>(frames >> (8 * i)));
  // Unsigned 8-bit samples have their middle at 128, so this is silence.
  longWav.resize(longWav.size() + frames, 128);
  const Bytes notAudio = ToBytes("not audio");

  nlohmann::json manifest = {{"format", 1},
                             {"name", "driftwood"},
                             {"files", {Entry("1_a", "1_a.wav", longWav), Entry("2_b", "2_b.wav", longWav),
                                        Entry("3_c", "3_c.wav", longWav), Entry("4_d", "4_d.wav", longWav),
                                        Entry("5_e", "5_e.wav", notAudio)}}};
  const Bytes archive = Tar({{"manifest.json", ToBytes(manifest.dump())},
                             {"1_a.wav", longWav},
                             {"2_b.wav", longWav},
                             {"3_c.wav", longWav},
                             {"4_d.wav", longWav},
                             {"5_e.wav", notAudio}});
  std::string error;
  // Five tracks are listed to match the manifest; the default of three would be refused before any
  // decoding.
  auto pack = vn::MusicPack::FromMemory(archive, Listed(archive, "driftwood", 5), &error);
  ASSERT_TRUE(pack) << error;
  EXPECT_TRUE(pack->LoadClips(&error).empty());
  // 512 MiB is about 536.9 MB. Three tracks come to 518.4 MB and still fit; the fourth brings the
  // sum to 691.2 MB.
  EXPECT_NE(error.find("would decode to more than 512 MiB"), std::string::npos) << error;
}
