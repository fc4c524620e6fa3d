/*
 * Tests the way from sound file bytes to a clip in the mixer's format: decoding WAV and Ogg,
 * reading the shape from headers alone, resampling to 48 kHz stereo, and refusing bad input with a
 * reason. WAV files are built in memory by MakeWav from a layout that can be made wrong in one
 * respect at a time, while the Ogg tests start from a recorded tone and damage or patch its bytes.
 * Failures are recognised by a piece of the error text, so rewording a message can break these
 * tests. Frequency and peak checks judge converted sound by what would be heard, not by exact
 * samples.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_resampler.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/wav_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV stores numbers. Bits above the lowest 16 are dropped, so exactly two
// bytes are added whatever the value.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies four characters and no terminator, so the tag must have at least four.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe a valid 48 kHz mono file of 16-bit PCM, so a test names just the fields it
// changes. Designated initialisers have to follow the order of declaration, so moving a field here
// can stop the cases below from compiling.
struct WavLayout {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  Bytes data;
  bool extensible = false;
  // Added to the correct block align, so any value but 0 makes the header contradict itself.
  int blockAlignDelta = 0;
  int64_t dataSizeDelta = 0;  // lie in the data chunk's size field
  bool junkFirst = false;      // an odd-sized unknown chunk before fmt (tests the padding byte)
  bool noFmt = false;
};

// Writes the chunks in file order: RIFF header, optional junk, format, data. The fields are not
// checked against each other, which lets a test write a header that lies about its contents.
Bytes MakeWav(const WavLayout& s) {
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (s.junkFirst) {
    PutTag(b, "LIST");
    // The size says 3 while four bytes follow. Chunks start at even offsets, so a reader must skip
    // the extra zero or it will look for the format chunk one byte too early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  if (!s.noFmt) {
    PutTag(b, "fmt ");
    // The extensible form is the 16 basic bytes, a 2-byte extension length and the 22 bytes it
    // announces, 40 in all.
    Put32(b, s.extensible ? 40 : 16);
    // 0xFFFE says that the real format tag is further on, in the first two bytes of the sub-format
    // GUID.
    Put16(b, s.extensible ? 0xFFFE : s.tag);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * s.channels * s.bits / 8);
    // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    Put16(b, static_cast<uint16_t>(s.channels * s.bits / 8 + s.blockAlignDelta));
    Put16(b, s.bits);
    if (s.extensible) {
      Put16(b, 22);
      Put16(b, s.bits);
      Put32(b, 0);
      Put16(b, s.tag);
      b.insert(b.end(), 14, 0);  // rest of the sub-format GUID
    }
  }
  PutTag(b, "data");
  // The sum is made in signed 64 bits so that a negative delta works: 4 bytes of data with -2 are
  // announced as 2.
  Put32(b, static_cast<uint32_t>(static_cast<int64_t>(s.data.size()) + s.dataSizeDelta));
  b.insert(b.end(), s.data.begin(), s.data.end());
  // The RIFF size leaves out the tag and the size field itself, 8 bytes. It can be filled in only
  // now that the whole length is known.
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

Bytes Le16(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  return b;
}

Bytes F32(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    // The float's bit pattern is copied, not its value, so a NaN reaches the file as it is.
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Put32(b, u);
  }
  return b;
}

// Integer samples are divided by half their range, 32768 for 16 bits, so the lowest value gives
// exactly -1 and the highest stays just under 1. In the 24-bit row 0x400000 / 8388608 is 0.5, and
// FF FF FF must read as -1 rather than as a large positive number, which shows that the sign is
// extended.
TEST(WavDecoder, ReadsEverySupportedLayout) {
  const float nan = std::nanf("");
  struct Case {
    const char* why;
    Bytes wav;
    int channels;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"16-bit mono: full scale both ways", MakeWav({.data = Le16({0, 16384, -32768, 32767})}), 1,
       {0, 0.5f, -1, 32767 / 32768.0f}},
      {"16-bit stereo stays interleaved", MakeWav({.channels = 2, .data = Le16({1000, -1000, 2000, -2000})}), 2,
       {1000 / 32768.0f, -1000 / 32768.0f, 2000 / 32768.0f, -2000 / 32768.0f}},
      {"8-bit is unsigned around 128", MakeWav({.bits = 8, .data = {128, 255, 0, 192}}), 1, {0, 127 / 128.0f, -1, 0.5f}},
      {"24-bit sign-extends the top byte",
       MakeWav({.bits = 24, .data = {0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80}}), 1,
       {0.5f, -1 / 8388608.0f, -1}},
      {"32-bit integer PCM", MakeWav({.bits = 32, .data = {0, 0, 0, 0x40, 0, 0, 0, 0x80}}), 1, {0.5f, -1}},
      {"float, with a NaN cleaned to silence", MakeWav({.tag = 3, .bits = 32, .data = F32({0.25f, -0.75f, nan})}), 1,
       {0.25f, -0.75f, 0}},
      {"extensible header names PCM in its sub-format",
       MakeWav({.channels = 2, .data = Le16({16384, -16384}), .extensible = true}), 2, {0.5f, -0.5f}},
      {"odd unknown chunk before fmt is skipped with its pad byte", MakeWav({.data = Le16({16384}), .junkFirst = true}),
       1, {0.5f}},
      {"empty data chunk is a valid empty sound", MakeWav({.data = {}}), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    vn::DecodedAudio out;
    std::string error;
    ASSERT_TRUE(vn::WavDecoder::Decode(c.wav, out, error)) << error;
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.sampleRate, 48000);
    ASSERT_EQ(out.samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(out.samples[i], c.expected[i]) << "sample " << i;
  }
}

TEST(WavDecoder, RejectsMalformedFilesWithAReason) {
  // Takes its own copy, so the intact file can be cut several times. The sizes in the headers keep
  // their old values, as in a file whose end was lost.
  auto cut = [](Bytes b, size_t size) {
    b.resize(size);
    return b;
  };
  // 44 header bytes and 8 of samples, 52 in all. The format chunk's body lies at 20 to 35, so a
  // cut at 30 falls inside it and a cut at 36 removes the data chunk entirely.
  Bytes good = MakeWav({.data = Le16({1, 2, 3, 4})});
  struct Case {
    const char* why;
    Bytes bytes;
    const char* reason;
  };
  // The limits are tested one step outside: 7999 and 192001 Hz, and 7,200,001 frames where 15
  // minutes at 8000 Hz are 7,200,000. 0x80001F40 is 8000 with the top bit set, so a reader that
  // lost that bit would accept it. A stereo frame of 16 bits takes 4 bytes, so a data size of 2 is
  // half a frame.
  const Case cases[] = {
      {"data chunk claims more than the file holds", MakeWav({.data = Le16({1, 2}), .dataSizeDelta = 100}), "truncated"},
      {"file cut in the middle of the samples", cut(good, good.size() - 3), "truncated"},
      {"no RIFF header", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV"},
      {"shorter than a header", Bytes{'R', 'I', 'F', 'F'}, "not a WAV"},
      {"cut inside the format chunk", cut(good, 30), "format chunk claims"},
      {"no format chunk", MakeWav({.data = Le16({1}), .noFmt = true}), "no format chunk"},
      {"no data chunk", cut(good, 36), "no data chunk"},
      {"block align disagrees with channels and bits", MakeWav({.data = Le16({1, 2}), .blockAlignDelta = 2}),
       "block align"},
      {"three channels", MakeWav({.channels = 3, .data = Le16({1, 2, 3})}), "channels"},
      {"12-bit PCM", MakeWav({.bits = 12, .data = {1, 2}}), "12-bit"},
      {"compressed format tag", MakeWav({.tag = 2, .data = {1, 2}}), "unsupported sample format"},
      {"zero sample rate", MakeWav({.rate = 0, .data = Le16({1})}), "sample rate"},
      {"1 Hz: conversion to the mixer rate would grow it 48000 times", MakeWav({.rate = 1, .bits = 8, .data = {1, 2}}),
       "sample rate 1 Hz is outside 8000..192000"},
      {"just under the lowest rate", MakeWav({.rate = 7999, .data = Le16({1})}), "sample rate 7999 Hz"},
      {"just over the highest rate", MakeWav({.rate = 192001, .data = Le16({1})}), "sample rate 192001 Hz"},
      {"a rate past the int range does not wrap into the accepted one",
       MakeWav({.rate = 0x80001F40u, .data = Le16({1})}), "sample rate"},
      {"one frame longer than 15 minutes",
       MakeWav({.rate = 8000, .bits = 8, .data = Bytes(15 * 60 * 8000 + 1, 128)}), "longer than 15 minutes"},
      {"half a frame of stereo", MakeWav({.channels = 2, .data = Le16({1, 2}), .dataSizeDelta = -2}),
       "whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    vn::DecodedAudio out;
    std::string error;
    EXPECT_FALSE(vn::WavDecoder::Decode(c.bytes, out, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << "error was: " << error;
    // A refused file must leave no samples behind that a caller could play by mistake.
    EXPECT_TRUE(out.samples.empty());
  }
}

// Uses the lowest and the highest accepted rate, so the limits themselves must pass. The memory
// measured from the headers has to equal what loading really takes: 5 frames at 192 kHz come to
// 1.25 at 48 kHz, so the two paths must round alike.
TEST(WavDecoder, ProbeReadsTheShapeFromTheHeadersAtTheRateLimits) {
  struct Case {
    uint32_t rate;
    uint16_t channels;
    size_t frames;
  };
  for (const Case& c : {Case{8000, 1, 3}, Case{192000, 2, 5}}) {
    SCOPED_TRACE(c.rate);
    const Bytes wav = MakeWav({.channels = c.channels, .rate = c.rate, .data = Bytes(c.frames * c.channels * 2, 0)});
    vn::DecodedAudio::Shape shape;
    std::string error;
    ASSERT_TRUE(vn::WavDecoder::Probe(wav, shape, error)) << error;
    EXPECT_EQ(shape.sampleRate, static_cast<int>(c.rate));
    EXPECT_EQ(shape.channels, c.channels);
    EXPECT_EQ(shape.frames, static_cast<int64_t>(c.frames));
    uint64_t clipBytes = 0;
    ASSERT_TRUE(vn::AudioClip::MeasureMemory(wav, clipBytes, &error)) << error;
    auto clip = vn::AudioClip::LoadMemory(wav, "edge", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clipBytes, clip->Samples()->size() * sizeof(vn::ClipSamples::value_type)) << "measured from headers as decoding makes it";
  }
}

TEST(AudioClip, RefusesRatesTheMixerCannotConvertSafely) {
  // 400 KB of 8-bit mono at 1 Hz once asked the resampler for about 150 GB.
  std::string error;
  EXPECT_FALSE(vn::AudioClip::LoadMemory(MakeWav({.rate = 1, .bits = 8, .data = Bytes(400000, 128)}), "hz", &error));
  EXPECT_NE(error.find("sample rate 1 Hz"), std::string::npos) << error;
  // The same PCM handed over directly is refused at the boundary too.
  vn::DecodedAudio pcm;
  pcm.sampleRate = 1;
  pcm.channels = 1;
  // At 1 Hz these 400,000 frames would become 19.2 billion at 48 kHz.
  pcm.samples.assign(400000, 0.0f);
  EXPECT_EQ(vn::AudioClip::FromDecoded("hz", pcm), nullptr);
  // The count is far too large to be multiplied by 48000 in 64 bits, and -1 can't be mistaken for
  // a length.
  EXPECT_EQ(vn::AudioResampler::OutputFrames(INT64_MAX / 2, 8000, 48000), -1) << "overflow is reported, not wrapped";
}

// A file that can't be opened gives an empty vector and no error, so callers check the size before
// they use the bytes.
Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VORNELLE_SOURCE_DIR) + "/tests/platform/audio/data/" + name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rising zero crossings per second of one channel of the clip.
double Frequency(const vn::AudioClip& clip, int channel) {
  const auto samples = clip.Samples();
  const auto& s = *samples;
  int crossings = 0;
  int64_t first = -1, last = -1;
  // Frames are interleaved stereo, so frame i of a channel is at 2 * i + channel. A crossing goes
  // from below zero to zero or above, which happens once in each period of a pure tone.
  for (int64_t i = 1; i < clip.frames(); ++i)
    if (s[2 * (i - 1) + channel] < 0 && s[2 * i + channel] >= 0) {
      if (first < 0) first = i;
      last = i;
      ++crossings;
    }
  // One crossing bounds no period, and with none or one the distance below would be zero. A silent
  // channel ends here with 0.
  if (crossings < 2) return 0;
  // n crossings enclose n - 1 periods: 11 crossings over 1091 frames at 48 kHz give 10 * 48000 /
  // 1091, about 440 Hz. Measuring from first to last leaves out the incomplete periods at both
  // ends.
  return (crossings - 1) * static_cast<double>(clip.sampleRate()) / static_cast<double>(last - first);
}

TEST(OggDecoder, DecodesAStereoFixtureToTheMixerFormat) {
  // 0.25 s at 44.1 kHz: a 440 Hz tone on the left channel, silence on the right.
  Bytes bytes = ReadFixture("tone_440_left.ogg");
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto clip = vn::AudioClip::LoadMemory(bytes, "tone", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->sourceSampleRate(), 44100);
  EXPECT_EQ(clip->sourceChannels(), 2);
  EXPECT_EQ(clip->frames(), vn::AudioResampler::OutputFrames(11025, 44100, 48000));  // 12000
  EXPECT_NEAR(Frequency(*clip, 0), 440.0, 2.0);
  float peakLeft = 0, peakRight = 0;
  const auto samples = clip->Samples();
  for (int64_t i = 0; i < clip->frames(); ++i) {
    // Stored samples are multiplied by CLIP_SAMPLE_SCALE to bring them to the range -1 to 1.
    // Checking both peaks shows that the channels were neither swapped nor mixed.
    peakLeft = std::max(peakLeft, std::abs((*samples)[2 * i] * vn::CLIP_SAMPLE_SCALE));
    peakRight = std::max(peakRight, std::abs((*samples)[2 * i + 1] * vn::CLIP_SAMPLE_SCALE));
  }
  EXPECT_NEAR(peakLeft, 0.5f, 0.1f);
  EXPECT_LT(peakRight, 0.05f);
}

// Ogg page checksum: CRC-32, polynomial 0x04c11db7, not reflected, over the page with its CRC field zeroed.
void FixPageCrc(Bytes& bytes, size_t pageAt, size_t pageSize) {
  // The checksum occupies bytes 22 to 25 of the page header. It must be recomputed after a patch,
  // or the page would be turned down for its checksum and the test would never reach the rate
  // check.
  std::memset(bytes.data() + pageAt + 22, 0, 4);
  uint32_t crc = 0;
  for (size_t i = 0; i < pageSize; ++i) {
    crc ^= static_cast<uint32_t>(bytes[pageAt + i]) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  // The result is stored low byte first, although the calculation takes each byte from its top
  // bit.
  for (int i = 0; i < 4; ++i) bytes[pageAt + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

TEST(OggDecoder, ProbeReadsTheShapeAndRefusesRatesOutOfRange) {
  Bytes bytes = ReadFixture("tone_440_left.ogg");
  ASSERT_GT(bytes.size(), 58u);
  vn::DecodedAudio::Shape shape;
  std::string error;
  ASSERT_TRUE(vn::OggDecoder::Probe(bytes, shape, error)) << error;
  EXPECT_EQ(shape.sampleRate, 44100);
  EXPECT_EQ(shape.channels, 2);
  EXPECT_EQ(shape.frames, 11025);
  uint64_t clipBytes = 0;
  ASSERT_TRUE(vn::AudioClip::MeasureMemory(bytes, clipBytes, &error)) << error;
  // 11025 frames at 44.1 kHz become 12000 at 48 kHz, with two values for each.
  EXPECT_EQ(clipBytes, 12000u * 2 * sizeof(vn::ClipSamples::value_type));

  // The identification header is alone on the first page: 27 header bytes, one lacing value, then the
  // packet, whose rate sits 12 bytes in.
  ASSERT_EQ(bytes[26], 1);
  // With one lacing value the packet's length is the single byte at 27, so the page is the 28
  // bytes before the packet plus that length.
  const size_t pageSize = 28 + bytes[27];
  for (uint32_t rate : {1u, 7999u, 192001u}) {
    SCOPED_TRACE(rate);
    Bytes patched = bytes;
    // The rate goes in low byte first: 7999 is 0x1F3F and is written as 3F 1F 00 00.
    for (int i = 0; i < 4; ++i) patched[28 + 12 + i] = static_cast<uint8_t>(rate >> (8 * i));
    FixPageCrc(patched, 0, pageSize);
    vn::DecodedAudio out;
    EXPECT_FALSE(vn::OggDecoder::Decode(patched, out, error));
    EXPECT_NE(error.find("sample rate " + std::to_string(rate) + " Hz"), std::string::npos) << error;
    EXPECT_TRUE(out.samples.empty());
  }
}

// Four kinds of damage: a stream that stops soon after its start, one without its end, one with
// altered contents and one with nothing but the capture pattern. Each must return false with a
// message. The cut at the end matters most for callers, since such a file begins correctly and
// could pass for a shorter sound.
TEST(OggDecoder, DamagedStreamsFailCleanly) {
  Bytes bytes = ReadFixture("tone_440_left.ogg");
  ASSERT_GT(bytes.size(), 200u);
  Bytes headerOnly(bytes.begin(), bytes.begin() + 60);
  Bytes cutShort(bytes.begin(), bytes.end() - 100);  // an interrupted download: no final page
  Bytes garbled = bytes;
  // Starting at 30 leaves the first page's header intact, so the stream is still recognised as Ogg
  // and the damage is met inside the packets.
  for (size_t i = 30; i < 200; ++i) garbled[i] ^= 0x5A;
  for (const Bytes& b : {headerOnly, cutShort, garbled, Bytes{'O', 'g', 'g', 'S'}}) {
    vn::DecodedAudio out;
    std::string error;
    EXPECT_FALSE(vn::OggDecoder::Decode(b, out, error));
    EXPECT_FALSE(error.empty());
  }
}

// The error must contain the name the caller passed in, so that a message from a large set of
// sounds says which one failed.
TEST(AudioClip, LoadMemoryNamesTheFormatProblem) {
  std::string error;
  EXPECT_FALSE(vn::AudioClip::LoadMemory(Bytes{1, 2, 3, 4, 5}, "noise", &error));
  EXPECT_NE(error.find("noise"), std::string::npos);
  EXPECT_NE(error.find("neither WAV nor Ogg"), std::string::npos);
  EXPECT_FALSE(vn::AudioClip::LoadFile("/nonexistent/x.wav", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(AudioResampler, KeepsPitchAndLengthAcrossRates) {
  // A 1 kHz tone at 44.1 kHz and 22.05 kHz mono: same pitch and exact length at the mixer rate, both channels.
  for (int rate : {22050, 44100}) {
    SCOPED_TRACE(rate);
    vn::DecodedAudio pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    // Half a second of samples, whatever the rate, which is 24000 frames at 48 kHz in both passes.
    for (int i = 0; i < rate / 2; ++i) pcm.samples.push_back(0.8f * std::sin(2 * M_PI * 1000.0 * i / rate));
    auto clip = vn::AudioClip::FromDecoded("sine", pcm);
    EXPECT_EQ(clip->frames(), 24000);
    EXPECT_NEAR(Frequency(*clip, 0), 1000.0, 1.0);
    // Against the ideal tone at the new rate: cubic interpolation stays within a few percent.
    double worst = 0;
    const auto samples = clip->Samples();
    const auto& s = *samples;
    // Ten frames at each end are left out, because interpolation there lacks neighbours on one
    // side and is less exact.
    for (int64_t i = 10; i < clip->frames() - 10; ++i) {
      double ideal = 0.8 * std::sin(2 * M_PI * 1000.0 * i / 48000.0);
      worst = std::max(worst, std::abs(s[2 * i] * static_cast<double>(vn::CLIP_SAMPLE_SCALE) - ideal));
      // A mono source is written to both channels, so the two must be identical and not merely
      // close.
      ASSERT_EQ(s[2 * i], s[2 * i + 1]);
    }
    // A 1 kHz period has about 44 source samples at 44.1 kHz but 22 at 22.05 kHz. The curve
    // between wider-spaced points strays further from the sine, hence the looser limit for the
    // lower rate.
    EXPECT_LT(worst, rate == 44100 ? 0.01 : 0.03);
  }
}

}  // namespace
