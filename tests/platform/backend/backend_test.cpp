/*
 * Runs the platform backends end to end: a scene is drawn off screen and read back by pixel,
 * application events raised on a headless backend are followed into a scene object, glyphs are
 * rasterised from font files, and a window is refused when no display is named. In the host tests
 * the backend is declared before the GameHost built on it and outlives it, so its frame or
 * callbacks can be inspected after the host has ended. Lifecycle events travel through a global
 * pointer that must stay set until the host is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/offscreen_backend.h"
#include "platform/backend/sdl_window_backend.h"
#include "platform/backend/ttf_glyph_provider.h"
#include "platform/storage/settings.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_layout.h"
#include "platform/scene/field_table.h"

namespace {

// Points at the running test's local vector. HostProbe writes through it without a null check, so
// it has to be set before a probe can receive an event.
std::vector<std::string>* gHostEvents = nullptr;

class HostProbe : public vn::Behaviour {
  VN_COMPONENT(HostProbe, vn::Behaviour)
  void OnApplicationPause(bool paused) override { gHostEvents->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { gHostEvents->push_back("quit"); }
  void OnDestroy() override { gHostEvents->push_back("destroy"); }
};
void HostProbe::Reflect(vn::FieldTable<HostProbe>&) {}
VN_DEFINE_COMPONENT(HostProbe)

TEST(OffscreenBackend, HostRendersTheSceneThroughTheMainCamera) {
  vn::OffscreenBackend backend(200, 400);
  std::string error;
  // Nothing has been presented yet, so saving has to fail and give a reason.
  EXPECT_FALSE(backend.SaveFrame("/tmp/never.png", &error));
  EXPECT_NE(error.find("no frame"), std::string::npos);
  {
    // The inner scope ends the host first; the pixels checked below must therefore belong to the
    // backend and survive the scene.
    vn::GameHost host(backend);
    auto* cam = host.scene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    // Ten units back on z, which puts the sprite at z = 0 in front of the camera.
    cam->transform.SetLocalPosition({0, 0, -10});
    cam->AddComponent<vn::Camera>()->backgroundColor = vn::Color::Black();
    auto tex = std::make_shared<vn::Texture>(10, 10);
    tex->Fill(vn::Color{1, 0, 0, 1});
    auto* beat = host.scene().CreateObject("beat");
    beat->transform.SetLocalPosition({1, 0, 0});
    beat->AddComponent<vn::SpriteRenderer>()->sprite = vn::Sprite::FromTexture(tex, 10);  // 1 x 1 unit
    // A quarter second at 60 frames per second is 15 frames.
    host.RunSimulated(0.25);
    EXPECT_EQ(host.loop().time().frameCount, 15u);
    EXPECT_EQ(backend.FramesPresented(), 1u) << "a simulated run draws only its last frame";
  }
  // Size 6.5 over 400 px: 30.8 px per unit, so the beat's centre (1, 0) is at (131, 200).
  EXPECT_EQ(backend.Frame().GetPixel(131, 200), (vn::Color{1, 0, 0, 1}));
  // The picture's centre is world (0, 0). The beat covers x 0.5 to 1.5, about pixels 115 to 146,
  // so the background shows here.
  EXPECT_EQ(backend.Frame().GetPixel(100, 200), vn::Color::Black());
  // The process id keeps test runs going on at the same time from overwriting one another's
  // picture.
  std::string path = (std::filesystem::temp_directory_path() / ("vn_offscreen_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(backend.SaveFrame(path, &error)) << error;
  auto back = vn::Texture::LoadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), backend.Frame().pixels());
  std::filesystem::remove(path);
}

TEST(GameHost, QuitPauseAndTeardownReachTheScene) {
  std::vector<std::string> events;
  gHostEvents = &events;
  vn::HeadlessBackend backend;
  {
    vn::GameHost host(backend);
    EXPECT_EQ(host.scene().input(), &host.input()) << "game code reads the host's input";
    host.scene().CreateObject("probe")->AddComponent<HostProbe>();
    EXPECT_TRUE(host.Step(0.02));
    backend.onApplicationPause(true);
    backend.onApplicationPause(false);
    backend.RequestQuit();
    // The request takes effect at the next Step, which returns false; the further Step checks that
    // quitting is final and does not send the event again.
    EXPECT_FALSE(host.Step(0.02));
    EXPECT_FALSE(host.Step(0.02));
  }
  // Cleared after the scope, because the host's teardown is what pushes "destroy".
  gHostEvents = nullptr;
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "quit", "destroy"})) << "quit is sent once";
  EXPECT_FALSE(backend.onApplicationPause) << "the host unhooks itself";
}

TEST(TtfGlyphProvider, DrawsLatinGlyphsAndReportsMissingOnes) {
  vn::TtfGlyphProvider glyphs;
  ASSERT_TRUE(glyphs.IsValid()) << "the packaged fonts open without any installed on the machine";
  for (const auto& f : glyphs.FontFiles())
    EXPECT_EQ(f.rfind(vn::Settings::DataPath(), 0), 0u) << f << " comes from the data folder";
  const vn::GlyphBitmap* a = glyphs.Glyph(U'A', 32);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->advance, 10);
  EXPECT_GT(a->height, 15);
  EXPECT_GT(a->top, 15) << "A stands on the baseline";
  int inked = 0;
  // Counts pixels covered by more than half, so a faint antialiased edge alone cannot pass for a
  // drawn letter.
  for (uint8_t c : a->coverage) inked += c > 128;
  EXPECT_GT(inked, 40);
  // Compares addresses: the second request has to return the very same bitmap object.
  EXPECT_EQ(glyphs.Glyph(U'A', 32), a) << "cached";
  EXPECT_EQ(glyphs.Glyph(0xE000, 32), nullptr) << "private-use code point: no font has it";
  EXPECT_NEAR(vn::TextLayout::Measure("AA", 32, &glyphs).x, 2 * a->advance, 0.01);
  vn::OffscreenBackend backend(64, 64, &glyphs);
  vn::GameHost host(backend);
  EXPECT_EQ(host.scene().glyphs(), &glyphs) << "the game's text measures with the font its backend draws with";
  EXPECT_GT(glyphs.LineHeight(32), glyphs.Ascent(32));
  for (char32_t cjk : {U'\u4E2D', U'\u30D7'}) {  // Chinese and Japanese (katakana) texts of the table
    const vn::GlyphBitmap* glyph = glyphs.Glyph(cjk, 32);
    ASSERT_NE(glyph, nullptr) << "a CJK character comes from the packaged CJK font";
    EXPECT_GT(glyph->advance, a->advance);
  }
  EXPECT_NE(glyphs.Glyph(U'\u01A1', 32), nullptr) << "Vietnamese letters are in Noto Sans";
}

TEST(TtfGlyphProvider, MissingFontFilesAreSkippedWithoutCrashing) {
  vn::TtfGlyphProvider glyphs({"/nonexistent/font.ttf"});
  EXPECT_FALSE(glyphs.IsValid());
  EXPECT_EQ(glyphs.Glyph(U'A', 32), nullptr);
  // The height stays positive without a font, so lines of text still advance.
  EXPECT_GT(glyphs.LineHeight(32), 0);
}

TEST(SdlWindowBackend, WithoutADisplayOpeningFailsWithAPlainReason) {
  // Copied into strings because the pointers from getenv may become invalid once the environment
  // changes.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  std::string error;
  auto window = vn::SdlWindowBackend::Open({}, nullptr, &error);
  // Restored ahead of the checks so that later tests in this process find the display again.
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
