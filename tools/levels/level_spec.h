#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "gameplay/e_line_type.h"
#include "gameplay/line_rotate.h"
#include "platform/core/math.h"

namespace levels {

/// The shapes the generator draws lines with. CURVE is an open custom curve, LOOP a closed one.
enum class EShapeKind { CIRCLE, ELLIPSE, SQUARE, TRIANGLE, RHOMBUS, LINE, CURVE, LOOP };
const char* ShapeKindName(EShapeKind kind);
/// False when `name` names no kind.
bool ShapeKindFromName(const std::string& name, EShapeKind& kind);
bool IsClosedKind(EShapeKind kind);
/// The line type a custom-shape level gives a line of this kind.
ELineType LineTypeOfKind(EShapeKind kind);

/// A level in the generator's own compact terms, and its level template. Lines are unit shapes placed by
/// their object's transform, so the highlight masks (drawn for unit shapes) fit them; custom curves carry
/// their points in place.
struct LevelSpec {
  struct Line {
    EShapeKind kind = EShapeKind::CIRCLE;
    vn::Vec2 centre;           ///< world centre of the shape
    float size = 1;            ///< radius (circle), minor radius (ellipse), half side (square), half length (line), scale (others)
    float aspect = 1;          ///< ellipse: major over minor radius
    float angle = 0;           ///< degrees about the view axis
    bool clockwise = false;    ///< travel direction of a closed shape; an open one starts from its other end
    float start = 0;           ///< distance ratio of the release point (the marker)
    std::vector<vn::Vec2> points;  ///< CURVE and LOOP: the curve through these points, in units of `size` about centre
  };

  int32_t id = 0;
  int32_t world = 0;
  int32_t musicId = 0;
  float moveTime = 4;
  std::vector<Line> lines;
  std::vector<std::vector<int32_t>> turns;   ///< line numbers (1-based) per turn
  std::vector<std::vector<int32_t>> music;   ///< beat track ids per turn (the music-levels row)
  std::vector<int32_t> autoLines;            ///< line numbers carrying an auto beat
  std::vector<LineRotate> spins;

  /// Every line of one kind gives the level that shape's flag; otherwise it is a custom-shape level.
  bool SingleKind(EShapeKind& kind) const;
  /// The level template; `markers` are the world positions of the release points (from LevelGeometry, one
  /// per line), or empty to put them at the line centres for a first look at the geometry.
  nlohmann::json ToPrefab(const std::vector<vn::Vec2>& markers) const;
  /// The music-levels TURNS text.
  std::string MusicText() const;
  /// The level description as JSON, for the generator's report.
  nlohmann::json Describe() const;
};

}  // namespace levels
