// vornelle screenshot: the sandbox scene rendered offscreen to PNG after some simulated seconds.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/command_registry.h"
#include "app/demo_scene.h"
#include "app/sandbox_overlay.h"
#include "platform/backend/game_host.h"
#include "platform/backend/offscreen_backend.h"
#include "platform/backend/ttf_glyph_provider.h"
#include "platform/ui/ui_demo.h"

namespace {

struct ScreenshotOptions {
  std::string out;
  double seconds = 1.0;
  int width = 540;
  int height = 960;
  bool uiDemo = false;
};

void SetupScreenshot(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("screenshot", "Render the scene offscreen to a PNG file (no display needed)");
  auto o = std::make_shared<ScreenshotOptions>();
  cmd->add_option("--out", o->out, "PNG file to write")->required();
  cmd->add_option("--seconds", o->seconds, "Simulated seconds before the picture is taken")
      ->check(CLI::Range(0.0, 3600.0));
  cmd->add_option("--width", o->width, "Image width in pixels")->check(CLI::Range(16, 8192));
  cmd->add_option("--height", o->height, "Image height in pixels")->check(CLI::Range(16, 8192));
  cmd->add_flag("--ui-demo", o->uiDemo, "Render the user-interface demo canvas instead of the sandbox");
  cmd->callback([o] {
    vn::TtfGlyphProvider glyphs;
    vn::IGlyphProvider::SetCurrent(&glyphs);
    vn::OffscreenBackend backend(o->width, o->height, &glyphs);
    std::string error;
    bool ok;
    {
      vn::GameHost host(backend);
      if (o->uiDemo) {
        vn::ui::UiDemo::Build(host.scene());
      } else {
        auto beats = app::DemoScene::Build(host.scene());
        app::SandboxOverlay::Install(host, beats);
      }
      host.RunSimulated(o->seconds);
      ok = backend.SaveFrame(o->out, &error);
    }
    vn::IGlyphProvider::SetCurrent(nullptr);
    if (!ok) {
      std::fprintf(stderr, "screenshot: %s\n", error.c_str());
      throw CLI::RuntimeError(1);
    }
    std::printf("screenshot: wrote %s (%dx%d) after %.2f s\n", o->out.c_str(), o->width, o->height, o->seconds);
  });
}

}  // namespace

VORNELLE_APP_COMMAND(SetupScreenshot);
