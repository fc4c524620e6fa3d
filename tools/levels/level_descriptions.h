#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/level_spec.h"

namespace levels {

/// What the generator is asked to make for one level: counts and sizes taken from its world's description,
/// moved along the world's ranges by the level's place in the world, plus the boosts of a world's tenth level
/// and of the special worlds, and any per-level override.
struct LevelParams {
  int32_t id = 0;
  int32_t world = 0;
  int32_t index = 0;   ///< 0..9 within the world
  bool special = false;
  bool tenth = false;
  std::string worldName;
  std::map<EShapeKind, double> shapes;        ///< weights of the line shapes
  std::map<std::string, double> layouts;      ///< weights of the layouts
  int lines = 1;
  int beats = 1;       ///< player beats over the whole level
  int turnSize = 1;    ///< most beats one tap releases
  int autos = 0;
  int spins = 0;
  float moveTime = 4;
  double target = 0;   ///< wanted difficulty in bits
  uint64_t seed = 0;
  int attempts = 6;
};

/// The compact descriptions of the 20 worlds (tools/levels/worlds.json).
class LevelDescriptions {
 public:
  /// False with `error` set when the file is missing or malformed.
  bool Load(const std::string& file, std::string* error);
  bool Parse(const nlohmann::json& doc, std::string* error);
  LevelParams Params(int32_t level) const;
  int WorldCount() const { return static_cast<int>(worlds_.size()); }
  float Threshold() const { return threshold_; }
  vn::Vec2 Box() const { return box_; }

 private:
  nlohmann::json doc_;
  std::vector<nlohmann::json> worlds_;
  uint64_t seed_ = 1;
  int attempts_ = 6;
  float threshold_ = 0.1f;
  vn::Vec2 box_{3.0f, 4.0f};
};

}  // namespace levels
