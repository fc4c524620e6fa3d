/*
 * Checks that audio files in a temporary folder become clips through the resource store, both when
 * a folder is loaded at once and when a prefab names a clip by path. Each test first writes its
 * files, then asks the store, which is rooted at that same folder. Clips are asked for without a
 * file extension, so WAV and Ogg sounds are looked up the same way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log_capture.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/storage_test_support.h"

namespace {

// 16-bit mono PCM at 24 kHz: each frame becomes two at the mixer rate.
std::string Wav(int frames) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(static_cast<size_t>(frames) * 2, '\0');
  return "RIFF" + u32(36 + data.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(24000) + u32(48000) +
         u16(2) + u16(16) + "data" + u32(data.size()) + data;
}

class AudioClipLoaderTest : public ::testing::Test {
 protected:
  vntest::TempFolder tmp;
  // Must stay declared after tmp, because members are initialised in declaration order and this
  // one reads tmp.Path().
  vn::ResourceStore store{tmp.Path()};
  void Put(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(tmp / path).parent_path());
    std::ofstream(tmp / path, std::ios::binary) << bytes;
  }
};

TEST_F(AudioClipLoaderTest, LoadsWavAndOggByResourcePathAndSkipsBrokenFiles) {
  Put("Sounds/SFX/Win.wav", Wav(100));
  std::filesystem::copy_file(std::string(VORNELLE_SOURCE_DIR) + "/tests/platform/audio/data/tone_440_left.ogg",
                             tmp / "Sounds/SFX/Click_Button.ogg");
  // The explicit length keeps the zero bytes; a plain C string would end after five characters.
  // The result is a RIFF header with no chunks behind it.
  Put("Sounds/SFX/Broken.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
  Put("Sounds/SFX/notes.txt", "not audio");

  vn::LogCapture log;
  auto all = store.LoadAll("audio", "Sounds/SFX");
  // Four files give two clips: the broken one is logged and left out, and the text file is not
  // returned either.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "Click_Button");
  EXPECT_EQ(all[1].name, "Win");
  EXPECT_TRUE(log.Contains("Cannot load audio Sounds/SFX/Broken"));
  EXPECT_TRUE(log.Contains("no format chunk"));

  auto win = store.LoadAs<vn::AudioClip>("audio", "Sounds/SFX/Win");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->name(), "Win");
  EXPECT_EQ(win->resourcePath, "Sounds/SFX/Win");
  EXPECT_EQ(win->frames(), 200);
  // The fixture's 11025 frames at 44.1 kHz become 11025 * 48000 / 44100 = 12000.
  EXPECT_EQ(store.LoadAs<vn::AudioClip>("audio", "Sounds/SFX/Click_Button")->frames(), 12000);
}

TEST_F(AudioClipLoaderTest, PrefabsLoadTheirClipsThroughTheStore) {
  Put("Sounds/SFX/Win.wav", Wav(100));
  Put("Prefabs/Player.json",
      R"({"name": "player", "components": [{"type": "AudioSource", "fields": {"clip": "Sounds/SFX/Win"}}]})");
  auto prefab = store.LoadPrefab("Prefabs/Player");
  ASSERT_TRUE(prefab);
  auto* source = prefab->GetComponent<vn::AudioSource>();
  ASSERT_TRUE(source && source->clip);
  EXPECT_EQ(source->clip, store.LoadAs<vn::AudioClip>("audio", "Sounds/SFX/Win"));  // one cached clip
}

}  // namespace
