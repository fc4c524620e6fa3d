// vornelle ui-demo: the user-interface demo canvas in the game window, to try the controls with the mouse.
#include <CLI/CLI.hpp>

#include <string>

#include "app/command_registry.h"
#include "app/window_runner.h"
#include "platform/backend/game_host.h"
#include "platform/ui/ui_demo.h"

namespace {

// Registers the subcommand; nothing opens until the parser runs its callback.
void SetupUiDemo(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("ui-demo", "Open a window with the user-interface controls (buttons, switches, a list)");
  // Held by the callback too, because the parser fills the options after this function has
  // returned.
  auto options = std::make_shared<app::WindowRunner::Options>();
  cmd->add_option("--frames", options->frames, "Close after this many frames");
  cmd->add_option("--capture", options->capturePath, "Save the last frame shown to this PNG file");
  cmd->callback([options] {
    // Neither callback captures anything: the scene owns the demo, and the frame count for the
    // headless summary comes from the host's clock.
    int code = app::WindowRunner::Run(
        *options, [](vn::GameHost& host) { vn::ui::UiDemo::Build(host.scene()); },
        [](vn::GameHost& host) { return "ui-demo: " + std::to_string(host.loop().time().frameCount) + " frames"; });
    // Carries a failed run's code to main as the exit status.
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace

VORNELLE_APP_COMMAND(SetupUiDemo);
