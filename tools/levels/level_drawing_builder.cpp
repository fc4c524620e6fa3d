/*
 * Loads a level into the simulator, copies the fixed facts of its template into the drawing, then
 * replays the stored hint pauses to learn where the beats stand. The music is set before the
 * replay runs. Only a template that is missing or does not load makes it fail; without a hint row
 * the drawing simply has no replay.
 */
#include "levels/level_drawing_builder.h"

#include <nlohmann/json.hpp>

#include "config/hint_skill_data.h"
#include "gameplay/level_controller.h"
#include "config/music_levels_data.h"
#include "levels/hint_level_builder.h"
#include "levels/level_solver.h"

namespace levels {

bool LevelDrawingBuilder::Build(LevelSimulator& sim, const GameLevelData& data, int32_t id, double difficulty,
                                LevelDrawing& out, std::string* error) {
  auto file = data.levelFiles.find(id);
  if (file == data.levelFiles.end()) {
    *error = "level " + std::to_string(id) + " has no template";
    return false;
  }
  const nlohmann::json prefab = GameLevelData::ReadJson(file->second);
  if (prefab.is_discarded() || !sim.SetLevel(prefab, file->second, error)) {
    if (prefab.is_discarded()) *error = file->second + " is not JSON";
    return false;
  }
  const LevelController& level = *sim.Template();
  // Reset only once the template has loaded, so a failure leaves the caller's drawing alone and a
  // reused one does not pile up turns and pauses.
  out = LevelDrawing();
  out.id = id;
  out.geometry = LevelGeometry::Of(level);
  for (const TurnInfo& t : level.turns) out.turns.push_back(t.lineNumber);
  out.autoLines = level.lineBallsAuto;
  for (const LineRotate& r : level.linesRotate) out.spinningLines.push_back(r.lineNumber);
  out.difficulty = difficulty;
  if (auto music = data.musicRows.find(id); music != data.musicRows.end()) {
    MusicLevelsData row;
    try {
      // A row that does not parse is not an error for a picture; the turns it holds by then are
      // used.
      row.ConverToTurns(music->second.turns);
    } catch (const std::exception&) {
    }
    const SongCatalog::Song* song = data.songs.Find(music->second.idMusic);
    sim.SetMusic(music->second.idMusic, row.turns, song ? song->tracks : 0);
  }
  if (auto hint = data.hintRows.find(id); hint != data.hintRows.end()) {
    HintSkillData row;
    try {
      row.ConverToTurns(hint->second);
    } catch (const std::exception&) {
    }
    for (const auto& t : row.turns) out.pauses.push_back(t.empty() ? 0.0f : t[0]);
    const RunReport run = HintLevelBuilder::TraceGame(sim, LevelSolver::TapsFromPauses(out.pauses));
    // A negative difficulty means unknown, and such a level is not marked solved even when the
    // replay wins.
    out.solved = run.outcome == ERunOutcome::WIN && difficulty >= 0;
    out.atTaps = run.atTaps;
    // back() on an empty trace would be undefined, so the end positions are then left at their
    // defaults.
    if (!run.trace.empty()) out.atEnd = run.trace.back();
  }
  return true;
}

}  // namespace levels
