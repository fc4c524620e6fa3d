#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/spline/cubic_bezier.h"
#include "platform/spline/spline_point.h"

namespace vn {

/// A chain of cubic Bezier segments in local space with a precomputed arc-length table, so that a
/// position or tangent at a distance along the curve costs one binary search and one segment evaluation.
/// Distances wrap on closed curves and are clamped to [0, Length()] on open ones. Immutable once built.
class SplinePath {
 public:
  /// Table entries per segment; with 8 arcs a circle's length is within 3e-6 of 2 pi r.
  static constexpr int SAMPLES_PER_SEGMENT = 32;

  SplinePath() = default;
  /// Points must carry their handles (see SplineShapes::ResolveHandles for automatic ones). A closed curve
  /// gets a last segment back to the first point. One point gives a curve of length 0 at that point.
  SplinePath(const std::vector<SplinePoint>& points, bool closed);

  bool Closed() const { return closed_; }
  float Length() const { return table_.empty() ? 0.0f : table_.back(); }
  const std::vector<CubicBezier>& Segments() const { return segments_; }
  bool Empty() const { return segments_.empty(); }

  /// Closed: into [0, Length()); open: clamped to [0, Length()].
  float WrapDistance(float distance) const;
  Vec3 PositionAt(float distance) const;
  /// Unit direction of travel; at a sharp corner the direction leaving it. (1, 0, 0) on an empty curve.
  Vec3 TangentAt(float distance) const;
  /// Along TangentAt but not scaled to unit length (never zero: (1, 0, 0) where TangentAt gives it), for a
  /// caller that transforms it and normalises once.
  Vec3 TravelAt(float distance) const;
  void Evaluate(float distance, Vec3& position, Vec3& tangent) const;
  float RatioToDistance(float ratio) const { return ratio * Length(); }
  float DistanceToRatio(float distance) const;

  /// Points for drawing the curve as a polyline: each straight segment by its start only, each curved one
  /// by `curvedSteps` points, so corners stay sharp. An open curve ends with its last point; a closed one
  /// does not repeat its first (draw it as a loop). Appends to `out`.
  void Sample(std::vector<Vec3>& out, int curvedSteps) const;

 private:
  void Locate(float distance, int& segment, float& t) const;
  void LocateUncached(float distance, int& segment, float& t) const;
  /// The point at t of a segment as located: on a straight piece t is the fraction of its chord.
  Vec3 PointOn(int segment, float t) const;
  uint32_t UpperBound(float d) const;  // first table entry above d

  // A segment as ((a t + b) t + c) t + d; on a straight piece a = b = 0 and c is the chord.
  struct Poly {
    Vec3 a, b, c, d;
  };

  // How t runs inside an uneven table interval: frac + frac (1 - frac) (in (1 - frac) - out frac), the
  // cubic with the curve's speeds at both ends (slopes less one, as fractions of the interval).
  struct Bend {
    float in, out;
  };

  std::vector<CubicBezier> segments_;
  // table_[k] = arc length from the start to parameter (k / N) of segment (k / N), N = SAMPLES_PER_SEGMENT,
  // plus one final entry for the end; non-decreasing.
  std::vector<float> table_;
  std::vector<uint8_t> uneven_;  // per table interval: t is bent, not interpolated straight
  std::vector<Bend> bend_;        // per table interval; zero where even
  std::vector<uint8_t> straight_;  // per segment: walked along its chord
  std::vector<Poly> polys_;        // per segment
  float guessScale_ = 0;  // table intervals per unit of length: where a search starts
  // The last distance located and where it fell: a cursor and its rotate cursors ask for the same
  // distance in turn. Compared bit for bit; main-thread only, like the components that hold paths.
  mutable uint32_t lastDistanceBits_ = 0;
  mutable int lastSegment_ = -1;  // -1: nothing located yet
  mutable float lastT_ = 0;
  // What was evaluated there: a line turning under a resting beat asks for the same point frame after frame.
  mutable Vec3 lastPosition_;
  mutable Vec3 lastTravel_;
  mutable bool hasLastPosition_ = false;
  mutable bool hasLastTravel_ = false;
  Vec3 single_;  // the first point; all there is of a one-point curve
  bool hasPoint_ = false;
  bool closed_ = false;
};

}  // namespace vn
