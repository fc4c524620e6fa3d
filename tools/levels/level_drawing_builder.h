#pragma once
#include <string>

#include "levels/game_level_data.h"
#include "levels/level_picture.h"
#include "levels/level_simulator.h"

namespace levels {

/// Gathers what a picture of a level shows from the game's data: the template's geometry, turns, auto and
/// spinning lines, and a replay of the stored hint pauses for where the beats stand at each release.
class LevelDrawingBuilder {
 public:
  /// `sim` must have its beat templates loaded. `difficulty` < 0 when unknown.
  static bool Build(LevelSimulator& sim, const GameLevelData& data, int32_t level, double difficulty,
                    LevelDrawing& out, std::string* error);
};

}  // namespace levels
