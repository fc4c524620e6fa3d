// vornelle autoplay --level FILE --taps T1,T2,...: plays one level headless with taps at those times.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/command_registry.h"
#include "app/level_player.h"
#include "gameplay/turn_text_parser.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"

namespace {

struct AutoplayOptions {
  app::LevelPlayer::Options level;
  std::string taps;
  double timeout = 10;  // seconds after the last tap before giving up on a result
};

int RunAutoplay(const AutoplayOptions& options) {
  std::vector<double> taps;
  if (!options.taps.empty()) {
    try {
      const std::vector<std::vector<float>> parsed = TurnTextParser::ParseFloats(options.taps);
      if (parsed.size() != 1) throw std::invalid_argument("no '|' between tap times");
      taps.assign(parsed[0].begin(), parsed[0].end());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "autoplay: --taps must be seconds separated by ',': %s\n", e.what());
      return 2;
    }
    if (std::any_of(taps.begin(), taps.end(), [](double t) { return t < 0; })) {
      std::fprintf(stderr, "autoplay: tap times must not be negative\n");
      return 2;
    }
    std::sort(taps.begin(), taps.end());
  }
  vn::HeadlessBackend headless;
  vn::GameHost host(headless);
  app::LevelPlayer player;
  std::string error;
  if (!player.Build(host.scene(), host.loop(), options.level, &error)) {
    std::fprintf(stderr, "autoplay: %s\n", error.c_str());
    return 2;
  }
  // Frames of 1/60 s, cut short so that every tap lands at its exact time.
  const double frame = 1.0 / 60.0;
  const double stopAt = (taps.empty() ? 0 : taps.back()) + options.timeout;
  size_t next = 0;
  while (!player.Ended() && player.Elapsed() < stopAt) {
    while (next < taps.size() && taps[next] <= player.Elapsed() + 1e-9) {
      player.Tap();
      ++next;
    }
    double dt = frame;
    if (next < taps.size()) dt = std::min(dt, std::max(taps[next] - player.Elapsed(), 1e-6));
    host.Step(dt, false);
  }
  std::printf("%s\n", player.Summary().c_str());
  return player.Ended() ? 0 : 1;
}

void SetupAutoplay(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("autoplay", "Play one level headless with taps at given times and print the result");
  auto options = std::make_shared<AutoplayOptions>();
  cmd->add_option("--level", options->level.levelFile, "Level template file (JSON)")->required()->check(CLI::ExistingFile);
  cmd->add_option("--taps", options->taps, "Tap times in seconds after the level is prepared, e.g. 0.5,1.7");
  cmd->add_option("--mode", options->level.gameMode, "Movement mode: 0 NORMAL, 1 WORM_V1, 2 WORM_V2 (default: the file's)")
      ->check(CLI::Range(0, 2));
  cmd->add_option("--skin", options->level.skin, "Beat template id of the player's beats");
  cmd->add_option("--beats", options->level.beatsFolder, "Folder of beat templates (default: ../beats beside the level)");
  cmd->add_option("--timeout", options->timeout, "Seconds after the last tap to wait for a result");
  cmd->callback([options] {
    int code = RunAutoplay(*options);
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace

VORNELLE_APP_COMMAND(SetupAutoplay);
