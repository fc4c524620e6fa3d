// vornelle sandbox: shapes with travelling, colliding beats in the game window.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/command_registry.h"
#include "app/demo_scene.h"
#include "app/level_player.h"
#include "app/sandbox_overlay.h"
#include "app/window_runner.h"
#include "platform/backend/game_host.h"

namespace {

// Registers the subcommand with two modes: a given level template is played by a LevelPlayer,
// otherwise the demo shapes are shown.
void SetupSandbox(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("sandbox", "Open a window with shapes whose beats travel and collide");
  // Shared ownership, because the parser writes to the options and the callback reads them after
  // this function has returned.
  auto options = std::make_shared<app::WindowRunner::Options>();
  cmd->add_option("--frames", options->frames, "Close after this many frames");
  cmd->add_option("--capture", options->capturePath, "Save the last frame shown to this PNG file");
  auto level = std::make_shared<app::LevelPlayer::Options>();
  level->useCache = true;  // the packaged songs, beat templates and materials
  cmd->add_option("--level", level->levelFile, "Play this level template (a click, a touch or Enter taps)")
      ->check(CLI::ExistingFile);
  cmd->add_option("--mode", level->gameMode, "With --level: 0 NORMAL, 1 WORM_V1, 2 WORM_V2")->check(CLI::Range(0, 2));
  cmd->callback([options, level] {
    if (!level->levelFile.empty()) {
      // Declared outside Run because the build callback fills it and the summary callback reads it
      // later.
      app::LevelPlayer player;
      std::string error;
      int code = app::WindowRunner::Run(
          *options,
          [&](vn::GameHost& host) {
            // The exception passes through Run and parse() to main, which prints it as a
            // command-line error.
            if (!player.Build(host.scene(), host.loop(), *level, &error)) throw CLI::ValidationError("--level", error);
            player.ListenForTaps(host.loop(), host.input());
          },
          [&](vn::GameHost&) { return "sandbox: " + player.Summary(); });
      // Hands the exit code to main, since a callback cannot return one.
      if (code != 0) throw CLI::RuntimeError(code);
      return;
    }
    std::vector<app::SandboxBeat*> beats;
    int code = app::WindowRunner::Run(
        *options,
        [&](vn::GameHost& host) {
          beats = app::DemoScene::Build(host.scene());
          app::SandboxOverlay::Install(host, beats);
        },
        [&](vn::GameHost& host) {
          // Both beats of a touching pair count the contact, so the sum is halved: a sum of 6 is
          // reported as 3 contacts.
          return "sandbox: " + std::to_string(host.loop().time().frameCount) + " frames, " +
                 std::to_string(beats.size()) + " beats, " + std::to_string(app::DemoScene::ContactCount(beats) / 2) +
                 " contacts";
        });
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace

VORNELLE_APP_COMMAND(SetupSandbox);
