/*
 * Builds levels from their descriptions and stores them, checks the stored levels, and renders the
 * report's difficulties as a text chart. Generate hands levels to worker jobs, each of which runs
 * MakeLevel to collect several won boards per level, then lets ChooseForCurve pick one board per
 * level so that a world's ten levels rise together. Only after that choice are templates, table
 * rows and the report written. Check runs a separate pass over the stored data and can add the
 * curve rules. Results travel between these steps as JSON objects, and one holding an "error" key
 * counts as a failed level.
 */
#include "levels/level_pipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "config/config_variables.h"
#include "levels/game_level_data.h"
#include "levels/hint_level_builder.h"
#include "levels/level_checker.h"
#include "levels/level_descriptions.h"
#include "levels/level_generator.h"
#include "levels/level_geometry.h"
#include "levels/level_grower.h"
#include "levels/level_random.h"
#include "levels/level_rules.h"
#include "levels/level_solver.h"
#include "levels/level_workers.h"
#include "levels/song_catalog.h"
#include "platform/storage/atomic_file.h"

namespace levels {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// JSON has no infinity: a level where no two beats can ever meet reports a gap of 99.
double Finite(double gap) { return std::isfinite(gap) ? gap : 99.0; }

// An empty choice means every level from 1 to MAX_LEVEL, so callers can pass the option through
// unchecked.
std::vector<int> AllLevels(const std::vector<int>& chosen) {
  if (!chosen.empty()) return chosen;
  std::vector<int> all;
  for (int n = 1; n <= ConfigVariables::MAX_LEVEL; ++n) all.push_back(n);
  return all;
}

// The simulator of this process (a worker's, or this one's when there is one job), beats loaded.
std::unique_ptr<LevelSimulator> MakeSimulator(const std::string& resources, EGameMode mode) {
  // The options are set before the beats are loaded. A failed load throws, so a simulator that is
  // returned has its beats.
  auto sim = std::make_unique<LevelSimulator>();
  LevelSimulator::Options o;
  o.mode = mode;
  sim->SetOptions(o);
  std::string error;
  if (!sim->LoadBeats(resources, GameLevelData::BeatsFolder(), &error)) throw std::runtime_error(error);
  return sim;
}

// Rows of a data file by level id (first column), header kept apart.
std::map<int, std::string> ReadRows(const std::string& file, std::string& header) {
  // A file that cannot be read gives no rows and leaves `header` as it was. Blank lines, "//"
  // lines and rows without a leading number are skipped, so writing the map back drops them. When
  // an id appears twice, the later row wins.
  std::map<int, std::string> rows;
  std::string text;
  if (!vn::AtomicFile::ReadFile(file, text)) return rows;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // Strips the carriage return of a CRLF file, which would otherwise end up inside the last
    // column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      header = line;
      first = false;
      continue;
    }
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    try {
      rows[std::stoi(line.substr(0, line.find('\t')))] = line;
    } catch (const std::exception&) {
    }
  }
  return rows;
}

bool WriteRows(const std::string& file, const std::string& header, const std::map<int, std::string>& rows,
               std::string* error) {
  // The map's order sorts the rows by level id, and every line ends in a plain newline whatever
  // the file used before.
  std::string text = header + "\n";
  for (const auto& [id, line] : rows) text += line + "\n";
  return vn::AtomicFile::WriteAtomic(file, text, error);
}

}  // namespace

// Reads a list such as "10-12,3,11" into 3, 10, 11, 12: sorted, each level once. Empty text gives
// an empty list, which AllLevels takes as every level. A part without a number throws from
// std::stoi.
std::vector<int> LevelPipeline::ParseLevels(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    // Without a dash, `dash` is npos and substr(0, npos) is the whole part, so a single level
    // becomes the range a..a.
    const size_t dash = part.find('-');
    size_t used = 0;
    const int a = std::stoi(part.substr(0, dash), &used);
    int b = a;
    if (dash != std::string::npos) b = std::stoi(part.substr(dash + 1));
    // Testing only a's lower end and b's upper end is enough, because b < a is refused too: both
    // then lie within 1..MAX_LEVEL.
    if (a < 1 || b > ConfigVariables::MAX_LEVEL || b < a)
      throw std::invalid_argument("'" + part + "' is not a level or a range within 1.." + std::to_string(ConfigVariables::MAX_LEVEL));
    for (int n = a; n <= b; ++n) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Makes up to twice the level's `attempts` boards, grows turns on each and keeps those that pass
// every later test. Returns the candidate nearest the target with the full list under
// "candidates", or an "error" object quoting the last reason for a rejection. `sim` is reused from
// level to level, so each attempt loads its own template and music into it.
json LevelPipeline::MakeLevel(const Options& options, int id, LevelSimulator& sim) {
  LevelDescriptions descriptions;
  std::string error;
  if (!descriptions.Load(options.descriptions, &error)) return {{"error", error}};
  const std::string resources = (fs::path(options.data) / "Resources").string();
  SongCatalog songs;
  if (!songs.Load(resources, &error)) return {{"error", error}};
  const LevelParams params = descriptions.Params(id);
  const SongCatalog::Song& song = songs.ForLevel(id);
  const LevelGenerator generator(descriptions.Box());
  SolveOptions solve;
  // The larger threshold wins, so the command's option can tighten the descriptions' value but not
  // loosen it.
  solve.threshold = std::max(options.threshold, descriptions.Threshold());

  // Every board that was made and won is a candidate: Generate picks one per level for the world's curve.
  json candidates = json::array();
  std::string lastWhy = "no attempt";
  int made = 0, near = 0;
  const int rounds = params.attempts * 2;
  for (int attempt = 0; attempt < rounds; ++attempt) {
    LevelSpec spec;
    std::vector<vn::Vec2> markers;
    if (!generator.Make(params, attempt, song.id, spec, markers, &lastWhy)) continue;
    ++made;
    // The random stream depends only on the seed, the level and the attempt, so it does not matter
    // which worker makes the level or what it made before.
    LevelRandom rng(LevelRandom::Mix(params.seed ^ 0x7475726E73ull, static_cast<uint64_t>(id), static_cast<uint64_t>(attempt)));
    LevelGrower grower(sim, solve);
    LevelGrower::Grown grown = grower.Grow(params, song.tracks, rng, spec, markers);
    if (!grown.ok) {
      lastWhy = grown.why;
      continue;
    }
    // Taken after Grow, which removes unused lines and renumbers the rest. The template, the line
    // rules and the hint must all see this final board.
    const json prefab = spec.ToPrefab(markers);
    sim.SetLevel(prefab, "level " + std::to_string(id), &error);
    {  // lines that met only lines the level dropped
      // When the simulator holds no template, the load error takes the place of a broken rule and
      // rejects the attempt in the same way.
      const std::string rules = sim.Template() ? LevelRules::CheckLines(LevelGeometry::Of(*sim.Template()), params.world) : error;
      if (!rules.empty()) {
        lastWhy = rules;
        continue;
      }
    }
    if (grown.replay.autoGap < 0.05f) {
      lastWhy = "two auto beats overlap";
      continue;
    }
    // The hint is built by running this simulator, so the finished level's track table has to be
    // in place first.
    sim.SetMusic(song.id, spec.music, song.tracks);
    HintLevelBuilder::Check check;
    json hint = HintLevelBuilder::Build(sim, prefab, grown.taps, check);
    if (!check.problem.empty()) {
      lastWhy = "hint: " + check.problem;
      continue;
    }
    // Generate reads these keys: "prefab", "hint", "music", "musicId" and "pauses" go to the
    // game's files, while the rest mostly describe the level in the report.
    candidates.push_back({{"prefab", prefab},
                          {"hint", hint},
                          {"musicId", song.id},
                          {"music", spec.MusicText()},
                          {"pauses", LevelSolver::PausesText(grown.pauses)},
                          {"difficulty", grown.difficulty},
                          {"winShare", grown.winShare},
                          {"margin", Finite(grown.margin)},
                          {"narrowestWindow", std::round(grown.narrowestWindow * 1e4) / 1e4},
                          {"shares", grown.shares},
                          {"target", params.target},
                          {"attempt", attempt},
                          {"spec", spec.Describe()},
                          {"hintError", Finite(check.maxError)}});
    // Enough to choose from once a few lie near the wanted difficulty.
    if (std::abs(grown.difficulty - params.target) < 0.35 && ++near >= 3) break;
  }
  // "made" counts the boards whose layout passed, which tells a level that got no layout from one
  // whose boards failed later.
  if (candidates.empty()) return {{"error", "no level made and won (" + lastWhy + ")"}, {"made", made}};
  // Stored in each candidate, because Generate may replace the whole result with one of them and
  // still reports this count.
  for (auto& c : candidates) c["attempts"] = made;
  // The nearest stands for the level until the world's choice is made.
  size_t nearest = 0;
  // The strict comparison keeps the earliest attempt when two are equally near.
  for (size_t i = 0; i < candidates.size(); ++i)
    if (std::abs(candidates[i]["difficulty"].get<double>() - params.target) <
        std::abs(candidates[nearest]["difficulty"].get<double>() - params.target))
      nearest = i;
  // Copied before the list is moved into it; after the move there would be nothing left to copy
  // from.
  json result = candidates[nearest];
  result["candidates"] = std::move(candidates);
  return result;
}

// Takes each level's candidate difficulties and returns, per level, an index into that list. A
// world is chosen whole or not at all: if one of its ten levels has no candidates or no target,
// none of them appears in the result.
std::map<int, size_t> LevelPipeline::ChooseForCurve(const std::map<int, std::vector<double>>& choices,
                                                    const std::map<int, double>& targets) {
  // Per world: a chain over its levels, each level one of its candidates' difficulties, that keeps the
  // curve's rules (no level more than 0.5 bit under the one before, the tenth the hardest, each within 1 bit
  // of its target) at the least total distance from the targets; rules that cannot be kept cost dearly.
  constexpr double BROKEN = 100;
  std::map<int, size_t> picked;
  for (int w = 0; w < ConfigVariables::MAX_WORD; ++w) {
    const int first = w * 10 + 1, tenth = w * 10 + 10;
    if (!choices.count(tenth)) continue;
    bool complete = true;
    for (int l = first; l <= tenth; ++l) complete = complete && choices.count(l) && !choices.at(l).empty() && targets.count(l);
    if (!complete) continue;
    // A candidate 0.4 bit from its target costs 0.4, one 1.2 bits away costs 101.2. Broken rules
    // are priced, not forbidden, so a chain always exists and the one breaking the fewest rules
    // tends to win.
    auto off = [&](int l, double d) {
      const double gap = std::abs(d - targets.at(l));
      return gap + (gap > 1.0 ? BROKEN : 0.0);
    };
    double bestTotal = 1e18;
    std::vector<size_t> bestChain;
    // The tenth level's candidate is fixed first. "The tenth is the hardest" then becomes a test
    // of each earlier level against `top`, which a chain looking back only one level could not
    // make otherwise.
    for (size_t t = 0; t < choices.at(tenth).size(); ++t) {
      const double top = choices.at(tenth)[t];
      // cost[i] of the best chain ending with candidate i of the current level.
      std::vector<double> cost;
      // chain[i] holds the indices picked so far on the way to candidate i and belongs to cost[i];
      // both must be replaced together.
      std::vector<std::vector<size_t>> chain;
      for (int l = first; l < tenth; ++l) {
        const std::vector<double>& ds = choices.at(l);
        std::vector<double> next(ds.size());
        std::vector<std::vector<size_t>> nextChain(ds.size());
        for (size_t i = 0; i < ds.size(); ++i) {
          // Being equal to `top` also counts as broken: the tenth must be strictly harder.
          const double own = off(l, ds[i]) + (ds[i] >= top ? BROKEN : 0.0);
          if (l == first) {
            next[i] = own;
            nextChain[i] = {i};
            continue;
          }
          const std::vector<double>& before = choices.at(l - 1);
          size_t from = 0;
          double least = 1e18;
          for (size_t j = 0; j < before.size(); ++j) {
            // With 5.0 before, 4.6 is allowed and 4.2 costs 100 more, since it lies under 4.5. A
            // level may thus take a candidate farther from its target: after 5.6, with a target of
            // 5.0, 5.3 adds 0.3 while 4.9 adds 100.1.
            const double c = cost[j] + (ds[i] < before[j] - 0.5 ? BROKEN : 0.0);
            if (c < least) {
              least = c;
              from = j;
            }
          }
          next[i] = least + own;
          // Copied, not moved, because several candidates of this level may continue the same
          // earlier chain.
          nextChain[i] = chain[from];
          nextChain[i].push_back(i);
        }
        cost = std::move(next);
        chain = std::move(nextChain);
      }
      const std::vector<double>& ninth = choices.at(tenth - 1);
      for (size_t i = 0; i < cost.size(); ++i) {
        // Adds the link from the ninth level to the tenth. A ninth more than 0.5 bit above `top`
        // pays twice, here and in the test against `top` above.
        const double total = cost[i] + off(tenth, top) + (top < ninth[i] - 0.5 ? BROKEN : 0.0);
        if (total < bestTotal) {
          bestTotal = total;
          bestChain = chain[i];
          bestChain.push_back(t);
        }
      }
    }
    // The chain holds ten indices in level order, so l - first finds the one for level l.
    for (int l = first; l <= tenth; ++l) picked[l] = bestChain[static_cast<size_t>(l - first)];
  }
  return picked;
}

// Returns 0 when every requested level was made and written, 1 when some failed, and 2 when the
// descriptions cannot be read or the tables or report cannot be written. A run on chosen levels
// merges into the existing tables and report; a full run starts them afresh.
int LevelPipeline::Generate(const Options& options, std::FILE* out) {
  const std::vector<int> levels = AllLevels(options.levels);
  const std::string resources = (fs::path(options.data) / "Resources").string();
  LevelDescriptions descriptions;
  std::string error;
  if (!descriptions.Load(options.descriptions, &error)) {
    std::fprintf(out, "levels generate: %s\n", error.c_str());
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  int done = 0;
  std::unique_ptr<LevelSimulator> sim;  // made in each worker, after the fork
  std::map<int, json> results = LevelWorkers::Run(
      levels, options.jobs,
      [&](int level) {
        if (!sim) sim = MakeSimulator(resources, options.mode);
        return MakeLevel(options, level, *sim);
      },
      [&](int level, const json& r) {
        ++done;
        if (r.contains("error"))
          std::fprintf(out, "level %3d: FAILED %s\n", level, r["error"].get<std::string>().c_str());
        else if (options.verbose)
          std::fprintf(out, "level %3d: difficulty %5.2f (target %5.2f) margin %.3f, attempt %d, %d/%zu\n", level,
                       r["difficulty"].get<double>(), r["target"].get<double>(), r["margin"].get<double>(),
                       r["attempt"].get<int>(), done, levels.size());
        std::fflush(out);
      });

  // Each level's board, chosen per world for the curve; levels not made in this run keep their reported bits.
  json oldReport = GameLevelData::ReadJson(options.report);
  // Levels made now offer all their candidates, while untouched levels offer the single difficulty
  // in the old report, which fixes them as neighbours in the chain. A level that failed in this
  // run offers nothing, so its world is not chosen and its other levels keep their nearest
  // candidate.
  std::map<int, std::vector<double>> choices;
  std::map<int, double> targets;
  for (int level = 1; level <= ConfigVariables::MAX_LEVEL; ++level) {
    targets[level] = descriptions.Params(level).target;
    auto r = results.find(level);
    if (r != results.end() && r->second.contains("candidates")) {
      for (const auto& c : r->second["candidates"]) choices[level].push_back(c["difficulty"].get<double>());
    } else if (r == results.end() && oldReport.is_object() && oldReport.contains("levels") &&
               oldReport["levels"].contains(std::to_string(level))) {
      choices[level].push_back(oldReport["levels"][std::to_string(level)].value("difficulty", 0.0));
    }
  }
  for (const auto& [level, pick] : ChooseForCurve(choices, targets)) {
    auto r = results.find(level);
    // Untouched levels take part in the choice only as fixed points; there is no new board to
    // store for them.
    if (r == results.end() || !r->second.contains("candidates")) continue;
    // Taken out first, since the pick lives inside the value it replaces.
    json chosen = r->second["candidates"][pick];
    r->second = std::move(chosen);
  }
  // Results of worlds that were not chosen still carry their list; erasing a missing key does
  // nothing.
  for (auto& [level, r] : results) r.erase("candidates");

  int failed = 0;
  std::string musicHeader = "ID_LEVEL\tID_MUSIC\tTURNS\tTURN_TEMP", hintHeader = "ID_LEVEL\tTURNS\tTURN_TEMP";
  const std::string musicFile = (fs::path(resources) / "Datas" / "music_levels_config.txt").string();
  const std::string hintFile = (fs::path(resources) / "Datas" / "hint_skill.txt").string();
  const bool all = options.levels.empty();
  std::string ignored;
  // The headers read from the files are ignored: the fixed ones above are written either way.
  std::map<int, std::string> musicRows = all ? std::map<int, std::string>() : ReadRows(musicFile, ignored);
  std::map<int, std::string> hintRows = all ? std::map<int, std::string>() : ReadRows(hintFile, ignored);
  json report = all ? json::object() : GameLevelData::ReadJson(options.report);
  if (report.is_discarded() || !report.is_object()) report = json::object();
  // A reference into `report`, so entries added below are part of what is written at the end.
  json& entries = report["levels"];
  if (!entries.is_object()) entries = json::object();

  const fs::path levelDir = fs::path(resources) / GameLevelData::LevelsFolder();
  const fs::path hintDir = fs::path(resources) / GameLevelData::HintsFolder();
  std::vector<std::string> written;
  for (const auto& [id, r] : results) {
    if (r.contains("error")) {
      // A failed level writes no row or entry. In a partial run its earlier ones therefore stay,
      // in a full run it has none.
      ++failed;
      continue;
    }
    const std::string name = "Level_" + std::to_string(id) + ".json";
    bool ok = vn::AtomicFile::WriteAtomic((levelDir / name).string(), r["prefab"].dump(1) + "\n", &error) &&
              vn::AtomicFile::WriteAtomic((hintDir / name).string(), r["hint"].dump(1) + "\n", &error);
    if (!ok) {
      std::fprintf(out, "level %3d: cannot write its templates: %s\n", id, error.c_str());
      ++failed;
      continue;
    }
    written.push_back(name);
    // The closing tab leaves the TURN_TEMP column present but empty; the hint row below does the
    // same.
    musicRows[id] = std::to_string(id) + "\t" + std::to_string(r["musicId"].get<int>()) + "\t" + r["music"].get<std::string>() + "\t";
    hintRows[id] = std::to_string(id) + "\t" + r["pauses"].get<std::string>() + "\t";
    json entry = r["spec"];
    for (const char* key : {"difficulty", "winShare", "margin", "narrowestWindow", "target", "attempt", "attempts", "hintError"})
      entry[key] = r[key];
    // Worlds count from 0 here: level 10 gives 0 and level 11 gives 1.
    entry["world"] = (id - 1) / 10;
    entries[std::to_string(id)] = entry;
  }
  // Skipped after any failure, because a failed level is not in `written` and its earlier
  // templates would be deleted as leftovers.
  if (all && failed == 0) {
    // A full build owns the folders: templates of levels that no longer exist go.
    std::error_code ec;
    for (const fs::path& dir : {levelDir, hintDir})
      for (const auto& f : fs::directory_iterator(dir, ec))
        if (f.path().extension() == ".json" &&
            std::find(written.begin(), written.end(), f.path().filename().string()) == written.end())
          fs::remove(f.path(), ec);
  }
  // The writes run in this order and stop at the first that fails, so the report is written only
  // once both tables are.
  if (!WriteRows(musicFile, musicHeader, musicRows, &error) || !WriteRows(hintFile, hintHeader, hintRows, &error) ||
      !vn::AtomicFile::WriteAtomic(options.report, report.dump(1) + "\n", &error)) {
    std::fprintf(out, "levels generate: %s\n", error.c_str());
    return 2;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(out, "levels generate: %zu made, %d failed, %.1f s on %d jobs\n", results.size() - failed, failed, seconds,
               options.jobs);
  return failed == 0 ? 0 : 1;
}

// Returns 2 when the data cannot be loaded, 1 when there is any problem and 0 otherwise. Problems
// found while loading, files outside the level range, failed levels and curve problems all add to
// one count.
int LevelPipeline::Check(const Options& options, std::FILE* out) {
  const auto started = std::chrono::steady_clock::now();
  GameLevelData data;
  std::string error;
  if (!data.Load(options.data, &error)) {
    std::fprintf(out, "levels check: %s\n", error.c_str());
    return 2;
  }
  const std::vector<int> levels = AllLevels(options.levels);
  int failed = 0;
  for (const std::string& p : data.problems) {
    std::fprintf(out, "data: %s\n", p.c_str());
    ++failed;
  }
  // Only a full check looks for templates outside the range.
  if (options.levels.empty())
    for (const auto& [id, file] : data.levelFiles)
      if (id < 1 || id > ConfigVariables::MAX_LEVEL) {
        std::fprintf(out, "data: %s holds level %d, outside 1..%d\n", file.c_str(), id, ConfigVariables::MAX_LEVEL);
        ++failed;
      }
  LevelChecker::Options checkOptions;
  checkOptions.mode = options.mode;
  checkOptions.threshold = options.threshold;
  checkOptions.difficulty = options.curve;
  std::unique_ptr<LevelChecker> checker;  // made in each worker, after the fork
  // Starts at infinity so that the first numeric margin replaces it. If no level reports one, the
  // summary shows infinity for level 0.
  float worstMargin = std::numeric_limits<float>::infinity();
  int worstLevel = 0;
  double busiest = 0;
  std::map<int, json> results = LevelWorkers::Run(
      levels, options.jobs,
      [&](int level) {
        if (!checker) checker = std::make_unique<LevelChecker>(data, checkOptions);
        return checker->Check(level);
      },
      [&](int level, const json& r) {
        // A missing "ok" counts as a failure, and an "error" overrides an "ok".
        const bool ok = r.value("ok", false) && !r.contains("error");
        if (r.contains("margin") && r["margin"].is_number() && r["margin"].get<float>() < worstMargin) {
          worstMargin = r["margin"].get<float>();
          worstLevel = level;
        }
        busiest = std::max(busiest, r.value("seconds", 0.0));
        if (ok && !options.verbose) return;
        std::string problems = r.contains("error") ? r["error"].get<std::string>() : "";
        for (const auto& p : r.value("problems", json::array())) problems += (problems.empty() ? "" : "; ") + p.get<std::string>();
        std::fprintf(out, "level %3d: %s%s%s\n", level, ok ? "ok" : "FAIL", problems.empty() ? "" : "  ", problems.c_str());
        std::fflush(out);
      });
  double narrowest = 1e9;
  int narrowestLevel = 0;
  for (const auto& [level, r] : results) {
    if (!r.value("ok", false) || r.contains("error")) ++failed;
    if (r.contains("narrowestWindow") && r["narrowestWindow"].get<double>() < narrowest) {
      narrowest = r["narrowestWindow"].get<double>();
      narrowestLevel = level;
    }
  }
  // Levels start at 1, so 0 means that no result held a window.
  if (narrowestLevel) std::fprintf(out, "narrowest winning window %.3f s (level %d)\n", narrowest, narrowestLevel);
  if (options.curve) failed += CheckCurve(options, results, out);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(out, "levels check: %zu levels, %d problems, smallest gap %.3f (level %d), %.1f s on %d jobs\n",
               levels.size(), failed, static_cast<double>(worstMargin), worstLevel, seconds, options.jobs);
  return failed == 0 ? 0 : 1;
}

// Returns the number of problems to add to the check's count; descriptions that cannot be read, or
// an incomplete set of levels, count as one.
int LevelPipeline::CheckCurve(const Options& options, const std::map<int, json>& results, std::FILE* out) {
  LevelDescriptions descriptions;
  std::string error;
  if (!descriptions.Load(options.descriptions, &error)) {
    std::fprintf(out, "levels check --curve: %s\n", error.c_str());
    return 1;
  }
  // The code below indexes `bits` by level - 1 and looks up every level with at(), so a partial
  // set cannot be judged.
  if (results.size() != static_cast<size_t>(ConfigVariables::MAX_LEVEL)) {
    std::fprintf(out, "levels check --curve: the curve needs all %d levels\n", ConfigVariables::MAX_LEVEL);
    return 1;
  }
  std::vector<double> bits, target;
  std::vector<bool> special;
  // The map iterates in ascending level order, which puts level 1 at index 0.
  for (const auto& [level, r] : results) {
    bits.push_back(r.value("difficulty", 0.0));
    target.push_back(descriptions.Params(level).target);
  }
  for (int w = 0; w < ConfigVariables::MAX_WORD; ++w) special.push_back(ConfigVariables::IsWorldSpecial(w));
  const std::vector<std::string> problems = LevelRules::CheckCurve(bits, target, special);
  for (const std::string& p : problems) std::fprintf(out, "curve: %s\n", p.c_str());
  for (int w = 0; w < ConfigVariables::MAX_WORD; ++w) {
    double sum = 0, least = 1e9;
    // For w = 1, i runs from 10 to 19, which are levels 11 to 20. A level that reports no window
    // counts as 0 and so becomes its world's narrowest.
    for (int i = w * 10; i < w * 10 + 10; ++i) {
      sum += bits[static_cast<size_t>(i)];
      least = std::min(least, results.at(i + 1).value("narrowestWindow", 0.0));
    }
    std::fprintf(out, "world %2d: mean %5.2f bits, narrowest window %.3f s\n", w, sum / 10, least);
  }
  return static_cast<int>(problems.size());
}

// Draws the report as a bar chart 16 rows high, scaled to the hardest level.
std::string LevelPipeline::Plot(const json& report) {
  const json& entries = report.value("levels", json::object());
  // -1 marks a level missing from the report. The lowest row's limit is 0, so such a level leaves
  // its column blank.
  std::vector<double> d(ConfigVariables::MAX_LEVEL + 1, -1);
  // At least 1, so that an empty report still has a scale above zero.
  double top = 1;
  for (const auto& [key, e] : entries.items()) {
    const int id = std::stoi(key);
    if (id < 1 || id > ConfigVariables::MAX_LEVEL) continue;
    d[static_cast<size_t>(id)] = e.value("difficulty", 0.0);
    top = std::max(top, d[static_cast<size_t>(id)]);
  }
  top = std::ceil(top);
  const int rows = 16;
  std::string text;
  char buf[64];
  // One column per two levels (the harder of the pair), worlds marked below.
  for (int r = rows; r >= 1; --r) {
    const double level = top * r / rows;
    std::snprintf(buf, sizeof buf, "%5.1f |", level);
    text += buf;
    for (int c = 0; c < ConfigVariables::MAX_LEVEL / 2; ++c) {
      const double v = std::max(d[static_cast<size_t>(2 * c + 1)], d[static_cast<size_t>(2 * c + 2)]);
      // With top = 8 a row is 0.5 high. In the row labelled 4.0, a value from 3.75 up prints '#',
      // one from 3.5 up to 3.75 prints '.', and a lower one prints a space.
      text += v >= level - top / rows / 2 ? '#' : (v >= level - top / rows ? '.' : ' ');
    }
    text += '\n';
  }
  text += "      +" + std::string(ConfigVariables::MAX_LEVEL / 2, '-') + "\n       ";
  for (int w = 0; w < ConfigVariables::MAX_WORD; ++w) {
    std::snprintf(buf, sizeof buf, "%d%s", w * 10 + 1, ConfigVariables::IsWorldSpecial(w) ? "*" : "");
    std::string label = buf;
    // A label of up to four characters is padded to five, the width of a world's ten levels at two
    // per column, so each label starts under its world's first column.
    text += label + std::string(5 - std::min<size_t>(label.size(), 4), ' ');
  }
  text += "\n       level (a column is two levels; * marks the special worlds)\n";
  return text;
}

}  // namespace levels
