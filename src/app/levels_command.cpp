// vornelle levels generate|solve|check|render|sheet|plot: the game's 200 levels, made from the worlds'
// descriptions, proved winnable by replaying them through the game's own code, and drawn.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_registry.h"
#include "config/config_variables.h"
#include "gameplay/level_controller.h"
#include "config/music_levels_data.h"
#include "levels/game_level_data.h"
#include "levels/level_drawing_builder.h"
#include "levels/level_picture.h"
#include "levels/level_pipeline.h"
#include "levels/level_simulator.h"
#include "levels/level_solver.h"
#include "levels/level_workers.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace {

namespace fs = std::filesystem;
using levels::LevelPipeline;

// One instance backs every subcommand, and a run uses only the fields its subcommand binds. An
// empty string or a 0 mostly means "not given", and the real default is picked where the value is
// used.
struct Args {
  std::string data;
  std::string descriptions = std::string(VORNELLE_SOURCE_DIR) + "/tools/levels/worlds.json";
  std::string report = std::string(VORNELLE_SOURCE_DIR) + "/tools/levels/levels_report.json";
  std::string levels;
  // 0 takes the number of available cores in PipelineOptions.
  int jobs = 0;
  int mode = 0;
  float threshold = 0.1f;
  bool verbose = false;
  bool curve = false;
  // 0 means no level was given, which solve accepts only together with a file.
  int level = 0;
  std::string file;   // solve: a template file instead of a level of the game
  std::string out;
  // 0 lets Render choose: 480 pixels for a single level, 150 per level on the sheet.
  int width = 0;
};

// Turns the raw command-line values into pipeline options and settles the defaults. Solve and
// Render use it too, so the data folder and mode are resolved the same way for them as for
// generate and check.
LevelPipeline::Options PipelineOptions(const Args& a) {
  LevelPipeline::Options o;
  o.data = a.data.empty() ? vn::Settings::DataPath() : a.data;
  o.descriptions = a.descriptions;
  o.report = a.report;
  o.levels = a.levels.empty() ? std::vector<int>() : LevelPipeline::ParseLevels(a.levels);
  o.jobs = a.jobs > 0 ? a.jobs : levels::LevelWorkers::AvailableCores();
  // The cast needs 0 to 2, which the range check on --mode ensures; without the option it stays 0.
  o.mode = static_cast<EGameMode>(a.mode);
  o.threshold = a.threshold;
  o.verbose = a.verbose;
  o.curve = a.curve;
  return o;
}

// Passes an exit code out of a callback, which cannot return one. Zero returns normally; any other
// code leaves by a CLI11 exception, so nothing after the call runs.
void Fail(int code) {
  if (code != 0) throw CLI::RuntimeError(code);
}

// Difficulty per level from the generator's report; -1 where it has none.
double ReportedDifficulty(const nlohmann::json& report, int level) {
  // A report that could not be read is not an object and is treated as an empty one, so drawing
  // works without a report and each level gets -1.
  const nlohmann::json levelsJson = report.is_object() ? report.value("levels", nlohmann::json::object()) : nlohmann::json::object();
  const std::string key = std::to_string(level);
  // The contains test has to come first: on a const json, operator[] with an absent key is
  // undefined.
  return levelsJson.contains(key) ? levelsJson[key].value("difficulty", -1.0) : -1.0;
}

// Loads a level from a file or from the game's data, then runs the solver on it. Both branches end
// with the same four values filled (prefab, music, tracks, musicId), so the code after them does
// not care about the source. Returns 0 when solved, 1 when no solution was found and 2 when
// something could not be loaded.
int Solve(const Args& a) {
  const LevelPipeline::Options o = PipelineOptions(a);
  levels::LevelSimulator sim;
  levels::LevelSimulator::Options so;
  so.mode = o.mode;
  sim.SetOptions(so);
  std::string error;
  nlohmann::json prefab;
  int tracks = 0, musicId = 0;
  std::vector<std::vector<int32_t>> music;
  if (!a.file.empty()) {
    // A single template file, as the gameplay fixtures keep them: beats in the "beats" folder beside its own.
    prefab = levels::GameLevelData::ReadJson(a.file);
    if (prefab.is_discarded()) {
      std::fprintf(stderr, "levels solve: %s is not JSON\n", a.file.c_str());
      return 2;
    }
    // For "fixtures/levels/a.json" the root is "fixtures" and the beats come from
    // "fixtures/beats".
    const fs::path root = fs::path(a.file).parent_path().parent_path();
    if (!sim.LoadBeats(root.string(), "beats", &error)) {
      std::fprintf(stderr, "levels solve: %s\n", error.c_str());
      return 2;
    }
    MusicLevelsData row;
    if (prefab.contains("musicTurns")) row.ConverToTurns(prefab["musicTurns"].get<std::string>());
    // The highest track number named in the turns serves as the track count: turns {1} and {1, 3}
    // give 3. A "tracks" entry in the file overrides it.
    for (const auto& t : row.turns)
      for (int b : t) tracks = std::max(tracks, b);
    tracks = prefab.value("tracks", tracks);
    music = row.turns;
    // Taken out after they are read, so SetLevel gets the template without them. The file's
    // gameMode is dropped unread; the mode stays the one from --mode.
    for (const char* extra : {"musicTurns", "tracks", "gameMode"}) prefab.erase(extra);
  } else {
    levels::GameLevelData data;
    if (!data.Load(o.data, &error)) {
      std::fprintf(stderr, "levels solve: %s\n", error.c_str());
      return 2;
    }
    auto file = data.levelFiles.find(a.level);
    if (file == data.levelFiles.end()) {
      std::fprintf(stderr, "levels solve: level %d has no template\n", a.level);
      return 2;
    }
    prefab = levels::GameLevelData::ReadJson(file->second);
    if (!sim.LoadBeats(data.resources, levels::GameLevelData::BeatsFolder(), &error)) {
      std::fprintf(stderr, "levels solve: %s\n", error.c_str());
      return 2;
    }
    // A level without a music row leaves music empty, and SetMusic is then skipped. If the row's
    // song is not in the list, tracks stays 0.
    if (auto row = data.musicRows.find(a.level); row != data.musicRows.end()) {
      MusicLevelsData parsed;
      parsed.ConverToTurns(row->second.turns);
      music = parsed.turns;
      musicId = row->second.idMusic;
      if (const auto* song = data.songs.Find(musicId)) tracks = song->tracks;
    }
  }
  // Must come before SetMusic, which may need the id of the template loaded here.
  if (!sim.SetLevel(prefab, a.file.empty() ? "level " + std::to_string(a.level) : a.file, &error)) {
    std::fprintf(stderr, "levels solve: %s\n", error.c_str());
    return 2;
  }
  // A file has no music id, so the template's own id stands in for it.
  if (!music.empty()) sim.SetMusic(musicId ? musicId : sim.Template()->id, music, tracks);
  levels::SolveOptions options;
  options.threshold = o.threshold;
  // A steady clock, so a change of the system time during a long solve cannot distort the
  // duration.
  const auto started = std::chrono::steady_clock::now();
  levels::Solution s = levels::LevelSolver(sim, options).Solve();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!s.solved) {
    std::printf("UNSOLVED: %s (%d runs, %.2f s)\n", s.reason.c_str(), s.runs, seconds);
    return 1;
  }
  char margin[64];
  // The margin is not a finite number when no two beats can meet, so words are printed in its
  // place.
  if (std::isfinite(s.margin)) std::snprintf(margin, sizeof margin, "%.3f", static_cast<double>(s.margin));
  else std::snprintf(margin, sizeof margin, "none (no two beats can meet)");
  std::printf("SOLVED\npauses     %s\nmargin     %s\ndifficulty %.2f bits (win share %.3g; per turn",
              levels::LevelSolver::PausesText(s.pauses).c_str(), margin, s.difficulty, s.winShare);
  for (double share : s.shares) std::printf(" %.2f", share);
  std::printf(")\nruns       %d in %.2f s\n", s.runs, seconds);
  return 0;
}

// Draws either one level or the whole sheet from the same simulator and data. Returns 2 when
// loading, drawing a single level or saving fails; the sheet alone can return 1, for levels left
// out.
int Render(const Args& a, bool sheet) {
  const LevelPipeline::Options o = PipelineOptions(a);
  levels::GameLevelData data;
  std::string error;
  if (!data.Load(o.data, &error)) {
    std::fprintf(stderr, "levels: %s\n", error.c_str());
    return 2;
  }
  levels::LevelSimulator sim;
  levels::LevelSimulator::Options so;
  so.mode = o.mode;
  sim.SetOptions(so);
  if (!sim.LoadBeats(data.resources, levels::GameLevelData::BeatsFolder(), &error)) {
    std::fprintf(stderr, "levels: %s\n", error.c_str());
    return 2;
  }
  // Not checked here: ReportedDifficulty copes with a report that is missing or unreadable.
  const nlohmann::json report = levels::GameLevelData::ReadJson(o.report);
  if (!sheet) {
    const int w = a.width > 0 ? a.width : 480;
    // Pictures are 3:4, so the default width of 480 gives a height of 640.
    const int h = w * 4 / 3;
    levels::LevelDrawing drawing;
    if (!levels::LevelDrawingBuilder::Build(sim, data, a.level, ReportedDifficulty(report, a.level), drawing, &error)) {
      std::fprintf(stderr, "levels render: %s\n", error.c_str());
      return 2;
    }
    levels::LevelPicture picture(w, h);
    picture.Draw(drawing, 0, 0, w, h);
    if (!picture.Save(a.out, &error)) {
      std::fprintf(stderr, "levels render: %s\n", error.c_str());
      return 2;
    }
    std::printf("%s: level %d, %dx%d\n", a.out.c_str(), a.level, w, h);
    return 0;
  }
  // Worlds in rows, a world's ten levels across.
  const int cell = a.width > 0 ? a.width : 150;
  const int cellH = cell * 4 / 3;
  // There are MAX_WORD rows of ten, so the levels fit as long as MAX_LEVEL is no more than ten
  // times MAX_WORD.
  levels::LevelPicture picture(cell * 10, cellH * ConfigVariables::MAX_WORD);
  int missing = 0;
  for (int level = 1; level <= ConfigVariables::MAX_LEVEL; ++level) {
    levels::LevelDrawing drawing;
    if (!levels::LevelDrawingBuilder::Build(sim, data, level, ReportedDifficulty(report, level), drawing, &error)) {
      // A level that cannot be drawn leaves its cell empty and is counted, while the rest of the
      // sheet goes on. Its error text is not printed.
      ++missing;
      continue;
    }
    // Levels count from 1 and cells from 0: with cells of 150x200, level 25 lands in column 4, row
    // 2, at x 600 and y 400.
    const int x = ((level - 1) % 10) * cell, y = ((level - 1) / 10) * cellH;
    // The inset of 2 pixels on each side leaves a 4-pixel gap between neighbours.
    picture.Draw(drawing, x + 2, y + 2, cell - 4, cellH - 4);
  }
  if (!picture.Save(a.out, &error)) {
    std::fprintf(stderr, "levels sheet: %s\n", error.c_str());
    return 2;
  }
  std::printf("%s: %d levels, %dx%d%s\n", a.out.c_str(), ConfigVariables::MAX_LEVEL - missing, picture.Width(),
              picture.Height(), missing ? " (some levels have no template)" : "");
  // The sheet has been saved by now even if levels are missing; the 1 lets a script notice that it
  // is incomplete.
  return missing ? 1 : 0;
}

// CLI11 keeps references to the fields of a and writes to them during parsing, so a must still
// exist then.
void CommonOptions(CLI::App* c, Args& a) {
  c->add_option("--data", a.data, "Data folder holding Resources/ (default: the game's)");
  c->add_option("--mode", a.mode, "Movement mode: 0 NORMAL (the game's), 1 WORM_V1, 2 WORM_V2")->check(CLI::Range(0, 2));
}

void SetupLevelsCommand(CLI::App& cli) {
  CLI::App* cmd = cli.add_subcommand("levels", "Make, prove and draw the game's levels");
  // Exactly one of the subcommands below has to be given, which is also why they can share one
  // Args.
  cmd->require_subcommand(1);
  // Parsing happens after this function has returned. The copies of the pointer held by the
  // callbacks keep the bound fields alive until then.
  auto a = std::make_shared<Args>();
  // Called from the callbacks, not during setup, because setup also runs when the user picks a
  // different command.
  auto quiet = [] { vn::Log::SetConsoleLevel(vn::LogLevel::Error); };

  CLI::App* generate = cmd->add_subcommand("generate", "Make the levels from the worlds' descriptions and prove them");
  CommonOptions(generate, *a);
  generate->add_option("--levels", a->levels, "Only these levels, e.g. 1-20,25 (their rows are merged in)");
  generate->add_option("--jobs", a->jobs, "Worker processes (default: the cores available)");
  generate->add_option("--descriptions", a->descriptions, "The worlds' descriptions");
  generate->add_option("--report", a->report, "Where to write the report of difficulty per level");
  generate->add_flag("--verbose", a->verbose, "A line per level");
  generate->callback([a, quiet] {
    quiet();
    // Generate's result becomes the exit code of the program through Fail.
    Fail(LevelPipeline::Generate(PipelineOptions(*a), stdout));
  });

  CLI::App* check = cmd->add_subcommand("check", "Verify every level as the game holds it");
  CommonOptions(check, *a);
  check->add_option("--levels", a->levels, "Only these levels, e.g. 1-20,25");
  check->add_option("--jobs", a->jobs, "Worker processes (default: the cores available)");
  check->add_option("--threshold", a->threshold, "Smallest gap between beats a replay may leave");
  check->add_flag("--verbose", a->verbose, "A line per level");
  check->add_flag("--curve", a->curve, "Also count every level's difficulty and check the difficulty curve");
  check->add_option("--descriptions", a->descriptions, "The worlds' descriptions (the curve's targets)");
  check->callback([a, quiet] {
    quiet();
    Fail(LevelPipeline::Check(PipelineOptions(*a), stdout));
  });

  CLI::App* solve = cmd->add_subcommand("solve", "Find tap times that win a level");
  CommonOptions(solve, *a);
  // Not marked required, since --file can take its place; the callback checks that one of them was
  // given. With both, Solve uses the file.
  solve->add_option("LEVEL", a->level, "Level number")->check(CLI::Range(1, ConfigVariables::MAX_LEVEL));
  solve->add_option("--file", a->file, "A level template file instead (beats from ../beats beside it)")->check(CLI::ExistingFile);
  solve->add_option("--threshold", a->threshold, "Smallest gap between beats a solution may leave");
  solve->callback([a, quiet] {
    quiet();
    // The range check rejects an explicit 0, so a 0 here means LEVEL was left out. The exception
    // makes CLI11 report it like any other wrong argument.
    if (a->file.empty() && a->level == 0) throw CLI::ValidationError("levels solve", "give a LEVEL or --file");
    Fail(Solve(*a));
  });

  CLI::App* render = cmd->add_subcommand("render", "Draw one level to PNG");
  CommonOptions(render, *a);
  // Required here, unlike in solve: Render passes the number straight to the drawing builder and
  // has no file to fall back on.
  render->add_option("LEVEL", a->level, "Level number")->required()->check(CLI::Range(1, ConfigVariables::MAX_LEVEL));
  render->add_option("--out", a->out, "PNG file to write")->required();
  render->add_option("--width", a->width, "Width in pixels");
  render->add_option("--report", a->report, "Generator report (difficulty per level)");
  render->callback([a, quiet] {
    quiet();
    Fail(Render(*a, false));
  });

  CLI::App* sheet = cmd->add_subcommand("sheet", "Draw all 200 levels on one PNG, a world a row");
  CommonOptions(sheet, *a);
  sheet->add_option("--out", a->out, "PNG file to write")->required();
  sheet->add_option("--width", a->width, "Width of one level in pixels");
  sheet->add_option("--report", a->report, "Generator report (difficulty per level)");
  sheet->callback([a, quiet] {
    quiet();
    Fail(Render(*a, true));
  });

  CLI::App* plot = cmd->add_subcommand("plot", "Print difficulty per level from the generator's report");
  plot->add_option("--report", a->report, "Generator report");
  // Needs nothing but the report, so it reads that directly and skips PipelineOptions and the game
  // data.
  plot->callback([a] {
    const nlohmann::json report = levels::GameLevelData::ReadJson(a->report);
    // Fail throws on the 2, so Plot is not reached with a report that did not parse.
    if (report.is_discarded()) {
      std::fprintf(stderr, "levels plot: cannot read %s\n", a->report.c_str());
      Fail(2);
    }
    std::printf("%s", LevelPipeline::Plot(report).c_str());
  });
}

}  // namespace

// Expands to a static bool whose initialiser hands the setup function to the registry before main
// runs. Nothing calls this file by name, so it has to be linked in as an object for the command to
// appear.
VORNELLE_APP_COMMAND(SetupLevelsCommand);
