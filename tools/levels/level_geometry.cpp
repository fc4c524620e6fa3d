/*
 * Turns a level's curves into world-space polylines and measures how far apart they lie. Of reads
 * the marker and line groups in child order and fills in points, start, pivot, reach and length
 * for each line. The distance functions then use only those points: DistanceTo takes the nearest
 * segment, and Distance and MeanDistance call it point by point.
 */
#include "levels/level_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/level_controller.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/translate_cursor.h"

namespace levels {

namespace {

vn::Vec2 Flat(vn::Vec3 v) { return {v.x, v.y}; }

// Projects p onto the segment and clamps t to stay on it: from (0,0) to (4,0), a point at (6,0)
// gives t 1.5, clamped to 1, and distance 2. A zero-length segment keeps t at 0 and measures to a.
float SegmentDistance(vn::Vec2 p, vn::Vec2 a, vn::Vec2 b) {
  const vn::Vec2 ab{b.x - a.x, b.y - a.y};
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * ab.x), p.y - (a.y + t * ab.y));
}

}  // namespace

LevelGeometry LevelGeometry::Of(const LevelController& level, int samples) {
  LevelGeometry out;
  if (vn::GameObject* group = level.trsPointGroup.Get())
    for (const auto& child : group->children()) out.markers.push_back(Flat(child->transform.Position()));
  vn::GameObject* group = level.trsLineGroup.Get();
  if (!group) return out;
  for (const auto& child : group->children()) {
    Line line;
    line.pivot = Flat(child->transform.Position());
    auto* math = child->GetComponent<vn::CurveMath>();
    const float length = math ? math->Length() : 0.0f;
    if (math && length > 0) {
      line.closed = math->Closed();
      // The end of a closed curve is its start, so that sample is left out: 96 samples give 96
      // points closed and 97 open.
      const int count = line.closed ? samples : samples + 1;
      for (int i = 0; i < count; ++i) line.points.push_back(Flat(math->PositionAt(length * static_cast<float>(i) / samples)));
      float ratio = 0;
      if (auto* cursor = child->GetComponent<vn::TranslateCursor>()) ratio = cursor->DistanceRatio();
      if (ratio >= 1.0f) ratio = 0;  // the level folds a ratio of exactly 1 to the start
      line.start = Flat(math->PositionAt(length * ratio));
    } else {
      // A child without a usable curve still gets an entry, so indices in lines keep matching
      // child order.
      line.points.push_back(line.pivot);
      line.start = line.pivot;
    }
    for (size_t i = 0; i < line.points.size(); ++i) {
      const vn::Vec2 p = line.points[i];
      line.reach = std::max(line.reach, std::hypot(p.x - line.pivot.x, p.y - line.pivot.y));
      if (i + 1 < line.points.size() || line.closed) {
        const vn::Vec2 q = line.points[(i + 1) % line.points.size()];
        line.length += std::hypot(q.x - p.x, q.y - p.y);
      }
    }
    out.lines.push_back(std::move(line));
  }
  return out;
}

float LevelGeometry::DistanceTo(const Line& line, vn::Vec2 p) {
  const auto& pts = line.points;
  if (pts.size() == 1) return std::hypot(p.x - pts[0].x, p.y - pts[0].y);
  float best = std::numeric_limits<float>::infinity();
  const size_t segments = line.closed ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < segments; ++i) best = std::min(best, SegmentDistance(p, pts[i], pts[(i + 1) % pts.size()]));
  return best;
}

// Checks the points of both lines, since the closest one may belong to either.
float LevelGeometry::Distance(const Line& a, const Line& b) {
  float best = std::numeric_limits<float>::infinity();
  for (vn::Vec2 p : a.points) best = std::min(best, DistanceTo(b, p));
  for (vn::Vec2 p : b.points) best = std::min(best, DistanceTo(a, p));
  return best;
}

float LevelGeometry::MeanDistance(const Line& a, const Line& b) {
  if (a.points.empty()) return 0;
  double sum = 0;
  for (vn::Vec2 p : a.points) sum += DistanceTo(b, p);
  return static_cast<float>(sum / a.points.size());
}

}  // namespace levels
