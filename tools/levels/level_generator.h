#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "levels/level_descriptions.h"
#include "levels/level_random.h"
#include "levels/level_spec.h"

class LevelController;

namespace levels {

class LevelGeometry;

/// Turns a level's parameters into a board: a layout of lines (a chain, rings, petals, a grid, crossing
/// lines, an orbit or a scatter), its auto beats and spinning lines; LevelGrower then gives it turns.
/// Deterministic: the same parameters and attempt give the same board.
/// Layouts are checked on the template's own curves: inside the play area, every line within reach of
/// another (so beats can meet), no two lines running along each other, markers apart.
class LevelGenerator {
 public:
  explicit LevelGenerator(vn::Vec2 box) : box_(box) {}

  /// A board without turns. False with `why` set when no layout passed the rules in the tries allowed.
  /// `markers` are the release points the template's own curves give.
  bool Make(const LevelParams& params, int attempt, int32_t musicId, LevelSpec& spec, std::vector<vn::Vec2>& markers,
            std::string* why) const;

  /// Track ids opened by each of `turns` turns of a song with `tracks` tracks: every track, in order, and
  /// the song complete only at the last turn (with more turns than tracks, some turns re-open a track).
  static std::vector<std::vector<int32_t>> MusicTurns(int turns, int tracks);
  /// The layout rules above; empty when the geometry passes.
  std::string CheckLayout(const LevelSpec& spec, const LevelGeometry& geometry) const;

 private:
  LevelSpec::Line Shape(EShapeKind kind, LevelRandom& rng, float sizeScale, bool flagged) const;
  std::vector<LevelSpec::Line> Layout(const std::string& layout, int count, const LevelParams& params,
                                      LevelRandom& rng, bool& flagged) const;
  void Decorate(LevelSpec& spec, const LevelParams& params, LevelRandom& rng) const;

  vn::Vec2 box_;
};

}  // namespace levels
