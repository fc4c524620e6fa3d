#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "gameplay/level_controller.h"
#include "config/music_levels_data.h"
#include "levels/game_level_data.h"
#include "levels/level_simulator.h"

namespace vntest {

/// A gameplay fixture level (tests/fixtures/levels) as prefab JSON, without the extras the fixture files
/// carry beside the template.
inline nlohmann::json FixtureLevel(const std::string& name) {
  nlohmann::json doc = levels::GameLevelData::ReadJson(std::string(VORNELLE_FIXTURES_DIR) + "/levels/" + name + ".json");
  for (const char* extra : {"musicTurns", "tracks", "gameMode"}) doc.erase(extra);
  return doc;
}

/// Loads the fixture beats and the fixture level into `sim`, with a music row of one track per turn.
inline bool LoadFixture(levels::LevelSimulator& sim, const std::string& name, nlohmann::json* prefab = nullptr,
                        EGameMode mode = EGameMode::NORMAL) {
  levels::LevelSimulator::Options options;
  options.mode = mode;
  sim.SetOptions(options);
  std::string error;
  if (!sim.LoadBeats(VORNELLE_FIXTURES_DIR, "beats", &error)) return false;
  nlohmann::json level = FixtureLevel(name);
  if (!sim.SetLevel(level, name, &error)) return false;
  std::vector<std::vector<int32_t>> turns;
  for (int k = 1; k <= sim.Template()->TurnCount(); ++k) turns.push_back({k});
  sim.SetMusic(sim.Template()->id, turns, static_cast<int>(turns.size()));
  if (prefab) *prefab = level;
  return true;
}

}  // namespace vntest
