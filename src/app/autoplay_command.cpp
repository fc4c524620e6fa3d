// vornelle autoplay: plays levels headless and prints each result.
//   --level N      a packaged level through the game's own flow (start-up, battle start, result)
//   --level FILE   a level template on its own
//   --campaign     levels 1..200 in order through the flow, in a fresh data folder
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/command_registry.h"
#include "app/flow_driver.h"
#include "app/level_player.h"
#include "app/player_folder.h"
#include "config/config_variables.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "config/turn_text_parser.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/process_memory.h"

namespace {

// Filled by the command line parser. levelArg holds either a level number or a file path until the
// callback decides which; level is used only for a template file.
struct AutoplayOptions {
  app::LevelPlayer::Options level;
  std::string levelArg;
  std::string taps;
  bool campaign = false;
  std::string dataFolder;
  double timeout = 10;  // seconds after the last tap before giving up on a result
};

// Game seconds the start-up may take before it counts as stuck.
constexpr double kStartupLimit = 30;

// Turns text such as "1.7,0.5" into the sorted list {0.5, 1.7}. On bad input it prints the reason
// and returns false, and the caller must then ignore the contents of taps.
bool ParseTaps(const std::string& text, std::vector<double>* taps) {
  try {
    const std::vector<std::vector<float>> parsed = TurnTextParser::ParseFloats(text);
    // Thrown inside the try so that a stray '|' is reported through the same message as a number
    // the parser rejects.
    if (parsed.size() != 1) throw std::invalid_argument("no '|' between tap times");
    taps->assign(parsed[0].begin(), parsed[0].end());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "autoplay: --taps must be seconds separated by ',': %s\n", e.what());
    return false;
  }
  if (std::any_of(taps->begin(), taps->end(), [](double t) { return t < 0; })) {
    std::fprintf(stderr, "autoplay: tap times must not be negative\n");
    return false;
  }
  // Both players walk the taps with a single forward index and take the last element as the latest
  // tap, so the order matters.
  std::sort(taps->begin(), taps->end());
  return true;
}

// A level number of the packaged game, or 0 when the argument is a file.
int PackagedLevel(const std::string& arg) {
  // The limit of three digits also keeps std::stoi from overflowing. "007" gives 7, while "0" and
  // numbers above MAX_LEVEL give 0 and are then looked up as file names.
  if (arg.empty() || arg.size() > 3 || !std::all_of(arg.begin(), arg.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) return 0;
  int level = std::stoi(arg);
  return level >= 1 && level <= ConfigVariables::MAX_LEVEL ? level : 0;
}

// Plays a template file without the game's flow. Returns 0 when the level reached a result, win or
// loss, 1 when time ran out and 2 when the level could not be built.
int RunTemplate(const AutoplayOptions& options, const std::vector<double>& taps) {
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
  // The timeout counts from the last tap: taps at 0.5 and 1.7 with the default 10 give up at 11.7
  // s.
  const double stopAt = (taps.empty() ? 0 : taps.back()) + options.timeout;
  size_t next = 0;
  while (!player.Ended() && player.Elapsed() < stopAt) {
    // The small tolerance lets a tap count as due when rounding leaves the clock just short of it.
    // Taps with equal times all land before the same step.
    while (next < taps.size() && taps[next] <= player.Elapsed() + 1e-9) {
      player.Tap();
      ++next;
    }
    double dt = frame;
    // With 0.01 s left before a tap, the frame lasts 0.01 s instead of 0.0167 s. The lower bound
    // of a microsecond keeps the clock moving however close the tap is.
    if (next < taps.size()) dt = std::min(dt, std::max(taps[next] - player.Elapsed(), 1e-6));
    host.Step(dt, false);
  }
  std::printf("%s\n", player.Summary().c_str());
  return player.Ended() ? 0 : 1;
}

// Formats one attempt. A level without a result prints NONE and the driver's error; otherwise the
// line reads like "level 120 WIN 34.500 s, turns 20/20, star". Text beyond the buffer is cut off
// by snprintf.
std::string ResultLine(const app::FlowDriver::LevelResult& r) {
  char line[160];
  if (!r.ended) {
    std::snprintf(line, sizeof line, "level %3d NONE: %s", r.level, r.error.c_str());
  } else {
    std::snprintf(line, sizeof line, "level %3d %s %.3f s, turns %d/%d%s", r.level,
                  r.result == EEndGameStage::WIN ? "WIN" : "LOSE", r.seconds, r.turnsReleased, r.turnCount,
                  r.starEarned ? ", star" : "");
  }
  return line;
}

// Plays one packaged level through the start-up and menus. Null taps make the driver use the
// level's stored hint pauses. The return codes match RunTemplate: 0 for a win or a loss, 1 for no
// result, 2 for a failed start-up.
int RunFlowLevel(int level, const std::vector<double>* taps, double timeout) {
  vn::HeadlessBackend headless;
  vn::GameHost host(headless);
  app::FlowDriver driver(host);
  std::string error;
  if (!driver.StartGame(kStartupLimit, &error)) {
    std::fprintf(stderr, "autoplay: %s\n", error.c_str());
    return 2;
  }
  app::FlowDriver::LevelResult result = driver.PlayLevel(level, taps, timeout);
  std::printf("%s\n", ResultLine(result).c_str());
  return result.ended ? 0 : 1;
}

// Keeps one game running over all levels, so progress and memory use carry over from level to
// level.
int RunCampaign(const AutoplayOptions& options) {
  app::PlayerFolder player(options.dataFolder);
  if (!player.Ok()) {
    std::fprintf(stderr, "autoplay: no folder for the player's files%s\n",
                 options.dataFolder.empty() ? " (a temporary one could not be made)" : (": " + options.dataFolder).c_str());
    return 2;
  }

  const auto wallStart = std::chrono::steady_clock::now();
  int wins = 0, losses = 0, unplayed = 0;
  double gameTime = 0;
  int stars = 0;
  {
    // This block ends the driver, host and backend before the wall time is taken, while the
    // player's folder outlives them.
    vn::HeadlessBackend headless;
    vn::GameHost host(headless);
    app::FlowDriver driver(host);
    std::string error;
    if (!driver.StartGame(kStartupLimit, &error)) {
      std::fprintf(stderr, "autoplay: %s\n", error.c_str());
      return 2;
    }
    app::FlowDriver::LevelResult result = driver.PlayLevel(1, nullptr, options.timeout);
    int retries = 0;
    // Each pass counts one attempt, not one level: a level lost twice and then won adds two losses
    // and one win.
    for (;;) {
      std::printf("%s, resident %.1f MB\n", ResultLine(result).c_str(),
                  static_cast<double>(vn::ProcessMemory::ResidentBytes()) / (1 << 20));
      // Flushed so that progress shows after each level even when the output goes to a pipe or
      // file.
      std::fflush(stdout);
      gameTime += result.seconds;
      const bool won = result.ended && result.result == EEndGameStage::WIN;
      if (won) ++wins;
      else if (result.ended) ++losses;
      else ++unplayed;
      if (won && result.level >= ConfigVariables::MAX_LEVEL) break;
      // After a win the game itself advances, and the next result carries the level number the
      // game chose.
      if (won) {
        retries = 0;
        result = driver.PlayNextLevel(nullptr, options.timeout);
        continue;
      }
      // A loss is retried twice before the campaign moves on to the next level.
      const int next = ++retries <= 2 ? result.level : result.level + 1;
      // The first two failures replay the level; the third makes retries 3, moves on and restarts
      // the count. Attempts without a result are retried just like losses.
      if (next != result.level) retries = 0;
      if (next > ConfigVariables::MAX_LEVEL) break;
      result = driver.PlayLevel(next, nullptr, options.timeout);
    }
    // Read while the game is still alive; without a cache the total stays 0.
    if (MCache* cache = MCache::Instance()) stars = cache->UserData().StarNumber();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("campaign: %d won, %d lost, %d not played; %d stars; game time %.1f s; wall time %.1f s\n", wins, losses,
              unplayed, stars, gameTime, wall);
  // A loss counts here even when a retry won the level later, so 0 means every attempt was won.
  return losses == 0 && unplayed == 0 ? 0 : 1;
}

void SetupAutoplay(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("autoplay", "Play levels headless and print each result");
  // The parser writes into this object after SetupAutoplay has returned; the callback's copy of
  // the shared pointer keeps it alive until then.
  auto options = std::make_shared<AutoplayOptions>();
  cmd->add_option("--level", options->levelArg,
                  "A packaged level number (played through the game from its stored hint pauses) or a level "
                  "template file (JSON)");
  cmd->add_flag("--campaign", options->campaign, "Play levels 1..200 in order through the game");
  cmd->add_option("--data", options->dataFolder, "With --campaign: keep the player's files in this folder");
  cmd->add_option("--taps", options->taps, "Tap times in seconds after the level is prepared, e.g. 0.5,1.7");
  cmd->add_option("--mode", options->level.gameMode, "With a file: 0 NORMAL, 1 WORM_V1, 2 WORM_V2 (default: the file's)")
      ->check(CLI::Range(0, 2));
  cmd->add_option("--skin", options->level.skin, "With a file: beat template id of the player's beats");
  cmd->add_option("--beats", options->level.beatsFolder, "With a file: folder of beat templates (default: ../beats)");
  cmd->add_option("--timeout", options->timeout, "Seconds after the last tap to wait for a result");
  // Runs once the arguments are parsed. Exit codes leave through CLI::RuntimeError, wrong usage
  // through CLI::ValidationError. --campaign is tested first, so --level and --taps have no effect
  // beside it.
  cmd->callback([options] {
    if (options->campaign) {
      if (int code = RunCampaign(*options); code != 0) throw CLI::RuntimeError(code);
      return;
    }
    if (options->levelArg.empty()) throw CLI::ValidationError("--level", "give a level number or file, or --campaign");
    std::vector<double> taps;
    if (!options->taps.empty() && !ParseTaps(options->taps, &taps)) throw CLI::RuntimeError(2);
    int code;
    // Zero means the argument is not a packaged level, which sends it to the file branch.
    if (int level = PackagedLevel(options->levelArg)) {
      code = RunFlowLevel(level, options->taps.empty() ? nullptr : &taps, options->timeout);
    } else {
      if (!std::filesystem::is_regular_file(options->levelArg))
        throw CLI::ValidationError("--level", "no level " + options->levelArg + " (a number 1..200 or a file)");
      options->level.levelFile = options->levelArg;
      code = RunTemplate(*options, taps);
    }
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace

// Adds the setup function to the registry during static initialization, through the initializer of
// a static bool.
VORNELLE_APP_COMMAND(SetupAutoplay);
