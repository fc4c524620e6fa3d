// Listens to every shipped clip as the game decodes it: each song's tracks must each be heard in the full
// mix, every level turn must open one of them, loops must join without a step, and no clip may carry an
// offset (a DC offset is a thump when a clip starts and a waste of headroom while it plays).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/decoded_audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/resources/music_pack.h"
#include "platform/resources/pack_index.h"

namespace {

namespace fs = std::filesystem;

// VORNELLE_SOURCE_DIR must be defined by the build; the clips are read from the source tree.
const std::string DATA = std::string(VORNELLE_SOURCE_DIR) + "/data";
const std::string SOUNDS = DATA + "/Resources/Sounds";
const std::string PACKS = DATA + "/AssetBundles/0.1.3/AssetBundles";
// As a ratio of RMS levels this is about 0.11, so a track needs roughly a ninth of the mix's
// level.
constexpr double QUIETEST_DB = -19.0;  // a track this far under its song's mix is still heard coming in
// Largest mean sample value allowed, 0.2 percent of full scale for samples between -1 and 1.
constexpr double MAX_OFFSET = 0.002;
constexpr int SEAM_FRAMES = 2400;      // 50 ms either side of a loop's join
// Quality-0 Vorbis codes each end of a clip with its own small error (about -40 dBFS here): a join may differ
// by that much without being heard. The ticks this catches were 0.047 (strings) and 0.048 (violin).
constexpr double CODEC_STEP = 0.015;

// An unreadable file comes back as an empty vector, without a report from here.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Clip {
  std::string name;
  vn::DecodedAudio audio;
};

// tracks and levelDb share their index; the level table counts from 1, so its track 3 is index 2
// in both.
struct Song {
  int id = 0;
  std::string name;
  int64_t loopFrames = 0;
  std::vector<Clip> tracks;
  std::vector<double> levelDb;  // each track against the full mix
};

// A clip that fails to decode is reported but still returned, so the remaining files are decoded
// and reported in the same run.
Clip Decode(const std::string& name, const std::vector<uint8_t>& bytes) {
  Clip clip{name, {}};
  std::string error;
  EXPECT_TRUE(vn::OggDecoder::Decode(bytes, clip.audio, error)) << name << ": " << error;
  return clip;
}

// Takes the samples of all channels together: 0.6 and 0.8 give the root of 1.0 / 2, about 0.71.
// The sum is kept in double because a song has too many samples for float to add up accurately.
double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The step where the loop joins its start, against the largest step the music itself takes next to it.
void ExpectSeamless(const std::string& what, const vn::DecodedAudio& a) {
  const int64_t n = a.Frames();
  // More than 9600 frames keeps the windows at the start and the end apart and inside the clip. A
  // failure leaves just this helper, and the caller goes on to the next check.
  ASSERT_GT(n, 4 * SEAM_FRAMES) << what;
  for (int c = 0; c < a.channels; ++c) {
    // Samples are interleaved: in stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
    auto at = [&](int64_t i) { return static_cast<double>(a.samples[static_cast<size_t>(i * a.channels + c)]); };
    double local = 0;
    // Walks forward from the start and backward from the end, beginning with the pairs (0, 1) and
    // (n-1, n-2). The join itself is left out, or it would excuse its own step.
    for (int64_t i = 0; i < SEAM_FRAMES; ++i) {
      local = std::max(local, std::abs(at(i + 1) - at(i)));
      local = std::max(local, std::abs(at(n - 1 - i) - at(n - 2 - i)));
    }
    const double join = std::abs(at(0) - at(n - 1));
    // Beside music that steps by 0.08 a join of 0.05 passes; in a quiet passage stepping by 0.001
    // the limit is CODEC_STEP.
    EXPECT_LE(join, std::max(local, CODEC_STEP)) << what << " channel " << c << ": a step of " << join
                                           << " where the loop joins (the music's own steps there reach " << local << ")";
  }
}

// Channels are averaged one by one, since opposite offsets would cancel in a common mean. The
// lower bound of 1 avoids dividing by zero for an empty clip.
void ExpectNoOffset(const std::string& what, const vn::DecodedAudio& a) {
  for (int c = 0; c < a.channels; ++c) {
    double sum = 0;
    for (int64_t i = 0; i < a.Frames(); ++i) sum += a.samples[static_cast<size_t>(i * a.channels + c)];
    EXPECT_LE(std::abs(sum / static_cast<double>(std::max<int64_t>(a.Frames(), 1))), MAX_OFFSET) << what << " channel " << c;
  }
}

class ShippedClipsTest : public ::testing::Test {
 protected:
  // Decoding is slow, so it is done once for the suite; the tests share songs_ and must only read
  // it.
  static void SetUpTestSuite() {
    std::ifstream in(SOUNDS + "/MusicSounds/songs.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which the
    // is_object check turns into a failure.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(manifest.is_object()) << "songs.json";
    std::string error;
    auto index = vn::PackIndex::LoadFile(PACKS + "/index.json", &error);
    ASSERT_TRUE(index) << error;
    for (const auto& entry : manifest["songs"]) {
      Song song;
      song.id = entry["id"].get<int>();
      song.name = entry["name"].get<std::string>();
      song.loopFrames = entry["loopFrames"].get<int64_t>();
      // Packaged songs are loose files taken in the manifest's order; the others come from their
      // pack in the pack's order. That order gives the tracks the numbers the level table uses.
      if (entry["packaged"].get<bool>()) {
        for (const auto& t : entry["tracks"])
          song.tracks.push_back(Decode(song.name + "/" + t.get<std::string>(),
                                       ReadBytes(SOUNDS + "/MusicSounds/Locals/" + song.name + "/" + t.get<std::string>() + ".ogg")));
      } else {
        const std::string packName = entry["pack"].get<std::string>();
        const vn::PackIndex::Entry* e = index->Find(packName);
        ASSERT_TRUE(e) << packName;
        auto pack = vn::MusicPack::LoadFile(PACKS + "/" + packName, *e, &error);
        ASSERT_TRUE(pack) << error;
        for (const auto& t : pack->Tracks()) song.tracks.push_back(Decode(song.name + "/" + t.name, t.bytes));
      }
      std::vector<float> mix;
      for (const Clip& t : song.tracks) {
        // Growing the mix adds zeros, so a shorter track counts as silence after its end. The sum
        // is neither scaled nor clipped.
        mix.resize(std::max(mix.size(), t.audio.samples.size()));
        for (size_t i = 0; i < t.audio.samples.size(); ++i) mix[i] += t.audio.samples[i];
      }
      const double mixRms = Rms(mix);
      // A track at a tenth of the mix's RMS gets -20 dB and misses the limit. The floor of 1e-9
      // keeps the logarithm finite for a silent track.
      for (const Clip& t : song.tracks) song.levelDb.push_back(20 * std::log10(std::max(Rms(t.audio.samples), 1e-9) / mixRms));
      songs_[song.id] = std::move(song);
    }
  }
  static void TearDownTestSuite() { songs_.clear(); }

  static inline std::map<int, Song> songs_;
};

TEST_F(ShippedClipsTest, EveryTrackIsHeardInItsSongsMixAndLoopsAtTheSongsLength) {
  ASSERT_FALSE(songs_.empty());
  for (const auto& [id, song] : songs_) {
    EXPECT_EQ(song.tracks.size(), 12u) << song.name << ": a level's twelve turns each open a track";
    for (size_t k = 0; k < song.tracks.size(); ++k) {
      EXPECT_GE(song.levelDb[k], QUIETEST_DB) << song.tracks[k].name << " is " << song.levelDb[k] << " dB under the mix";
      // Tracks that loop together drift apart unless their lengths match to the frame.
      EXPECT_EQ(song.tracks[k].audio.Frames(), song.loopFrames) << song.tracks[k].name;
    }
  }
}

TEST_F(ShippedClipsTest, EveryLevelTurnOpensATrackThatIsHeard) {
  std::ifstream in(DATA + "/Resources/Datas/music_levels_config.txt");
  std::string line;
  std::getline(in, line);  // header
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    std::istringstream cells(line);
    std::string level, music, turns;
    std::getline(cells, level, '\t');
    std::getline(cells, music, '\t');
    std::getline(cells, turns, '\t');
    ++rows;
    auto song = songs_.find(std::stoi(music));
    ASSERT_NE(song, songs_.end()) << "level " << level << " plays song " << music;
    // Tracks already opened in this level, over all its turns: with "1,2|2,3" the second turn can
    // count only track 3.
    std::set<int> opened;
    std::istringstream turnText(turns);
    std::string turn;
    for (int k = 1; std::getline(turnText, turn, '|'); ++k) {
      bool heard = false;
      std::istringstream ids(turn);
      std::string id;
      while (std::getline(ids, id, ',')) {
        const int track = std::stoi(id);
        // Must come before the lookup below, which uses track - 1 as an index.
        ASSERT_TRUE(track >= 1 && track <= static_cast<int>(song->second.tracks.size())) << "level " << level;
        // The insert stands first so that a quiet track is also marked as opened and cannot count
        // as new in a later turn.
        if (opened.insert(track).second && song->second.levelDb[static_cast<size_t>(track - 1)] >= QUIETEST_DB) heard = true;
      }
      EXPECT_TRUE(heard) << "level " << level << ": turn " << k << " opens no new track a player hears";
    }
  }
  // Also catches a table that could not be opened, which would otherwise pass with no row checked.
  EXPECT_EQ(rows, 200);
}

TEST_F(ShippedClipsTest, LoopsJoinWithoutAStepAndNoClipCarriesAnOffset) {
  for (const auto& [id, song] : songs_)
    for (const Clip& t : song.tracks) {
      ExpectSeamless(t.name, t.audio);
      ExpectNoOffset(t.name, t.audio);
    }
  for (const auto& e : fs::directory_iterator(SOUNDS + "/MusicsBG")) {
    const Clip menu = Decode(e.path().filename().string(), ReadBytes(e.path().string()));
    ExpectSeamless(menu.name, menu.audio);
    ExpectNoOffset(menu.name, menu.audio);
  }
  // Effects get the offset check alone; the seam check is for loops and demands more than 9600
  // frames.
  for (const auto& e : fs::directory_iterator(SOUNDS + "/SFX")) {
    const Clip effect = Decode(e.path().filename().string(), ReadBytes(e.path().string()));
    ExpectNoOffset(effect.name, effect.audio);
  }
}

}  // namespace
