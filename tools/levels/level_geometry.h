#pragma once
#include <vector>

#include "platform/core/math.h"

class LevelController;

namespace levels {

/// Where a level template's lines and markers lie, sampled from its own curves (the engine's spline and
/// transform code): for the generator's layout rules and for drawing.
class LevelGeometry {
 public:
  struct Line {
    std::vector<vn::Vec2> points;  ///< world polyline; a closed line does not repeat its first point
    bool closed = true;
    vn::Vec2 start;                ///< where a released beat starts
    vn::Vec2 pivot;                ///< the line object's position: it spins about this
    float reach = 0;               ///< farthest point from the pivot
    float length = 0;              ///< world length
  };

  std::vector<Line> lines;
  std::vector<vn::Vec2> markers;  ///< children of the marker group, in order

  /// `level` may be a detached template: only transforms and curves are read.
  static LevelGeometry Of(const LevelController& level, int samples = 96);
  /// Smallest distance between two lines.
  static float Distance(const Line& a, const Line& b);
  /// Average distance from the points of `a` to `b`: small when `a` runs along `b`.
  static float MeanDistance(const Line& a, const Line& b);
  /// Distance from `p` to the line.
  static float DistanceTo(const Line& line, vn::Vec2 p);
};

}  // namespace levels
