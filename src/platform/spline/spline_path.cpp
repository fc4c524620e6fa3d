#include "platform/spline/spline_path.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vn {

namespace {

// Three-point Gauss-Legendre over [a, b] of the speed |B'(t)|: exact enough on intervals this short that
// the table is limited by float precision, not by the quadrature.
double SegmentLength(const CubicBezier& c, double a, double b) {
  static const double X[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
  static const double W[3] = {0.5555555555555556, 0.8888888888888888, 0.5555555555555556};
  // The nodes lie in [-1, 1]; mid and half map them onto [a, b], and the final factor half
  // rescales the sum.
  double half = (b - a) * 0.5, mid = (a + b) * 0.5, sum = 0;
  for (int i = 0; i < 3; ++i) sum += W[i] * c.Derivative(static_cast<float>(mid + half * X[i])).Length();
  return sum * half;
}

}  // namespace

SplinePath::SplinePath(const std::vector<SplinePoint>& points, bool closed) : closed_(closed) {
  if (points.empty()) return;
  single_ = points.front().position;
  hasPoint_ = true;
  size_t n = points.size();
  size_t count = closed ? (n > 1 ? n : 0) : n - 1;
  segments_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const SplinePoint& a = points[i];
    const SplinePoint& b = points[(i + 1) % n];
    segments_.push_back({a.position, a.position + a.handleOut, b.position + b.handleIn, b.position});
  }
  if (segments_.empty()) return;
  const int N = SAMPLES_PER_SEGMENT;
  table_.reserve(segments_.size() * N + 1);
  uneven_.reserve(segments_.size() * N);
  bend_.reserve(segments_.size() * N);
  straight_.reserve(segments_.size());
  double running = 0;
  polys_.reserve(segments_.size());
  for (const CubicBezier& c : segments_) {
    // A straight piece is walked along its chord: the point at a distance needs no table and no curve.
    straight_.push_back(c.IsStraight() && (c.p3 - c.p0).Dot(c.p3 - c.p0) > 1e-12f ? 1 : 0);
    if (straight_.back()) {
      polys_.push_back({Vec3{}, Vec3{}, c.p3 - c.p0, c.p0});
    } else {
      polys_.push_back({c.p3 - c.p2 * 3 + c.p1 * 3 - c.p0, (c.p2 - c.p1 * 2 + c.p0) * 3, (c.p1 - c.p0) * 3, c.p0});
    }
    for (int i = 0; i < N; ++i) {
      double a = static_cast<double>(i) / N, b = static_cast<double>(i + 1) / N;
      table_.push_back(static_cast<float>(running));
      const double span = SegmentLength(c, a, b);
      running += span;
      // Where the speed along t changes much inside one interval (near a handle left on its point), a
      // straight interpolation of t is off; there t follows the cubic through both ends that leaves and
      // arrives at the speeds the curve has there (slopes capped at 3, so it never turns back).
      float v0 = c.Derivative(static_cast<float>(a)).Length(), v1 = c.Derivative(static_cast<float>((a + b) / 2)).Length(),
            v2 = c.Derivative(static_cast<float>(b)).Length();
      float lo = std::min({v0, v1, v2}), hi = std::max({v0, v1, v2});
      const bool uneven = lo < hi * 0.99f;
      uneven_.push_back(uneven ? 1 : 0);
      auto slope = [&](float speed) {
        const double m = speed > 0 ? span * N / speed : 3.0;
        return static_cast<float>(std::clamp(m, 0.0, 3.0) - 1.0);
      };
      bend_.push_back(uneven ? Bend{slope(v0), slope(v2)} : Bend{0, 0});
    }
  }
  table_.push_back(static_cast<float>(running));
  if (table_.back() > 0) guessScale_ = static_cast<float>(table_.size() - 1) / table_.back();
}

float SplinePath::WrapDistance(float distance) const {
  float length = Length();
  if (!std::isfinite(distance) || length <= 0) return 0;
  if (!closed_) return Clamp(distance, 0.0f, length);
  if (distance >= 0 && distance < length) return distance;
  float d = std::fmod(distance, length);
  if (d < 0) d += length;
  // fmod keeps the sign, so on length 10 a distance of -1 becomes 9. A tiny negative one can round
  // up to the length itself, which must become 0 to stay inside the range.
  return d >= length ? 0.0f : d;
}

float SplinePath::DistanceToRatio(float distance) const {
  float length = Length();
  return length > 0 ? distance / length : 0.0f;
}

void SplinePath::Locate(float distance, int& segment, float& t) const {
  const uint32_t bits = std::bit_cast<uint32_t>(distance);  // -0 and 0 may locate apart at a seam
  if (lastSegment_ >= 0 && bits == lastDistanceBits_) {
    segment = lastSegment_;
    t = lastT_;
    return;
  }
  LocateUncached(distance, segment, t);
  lastDistanceBits_ = bits;
  lastSegment_ = segment;
  lastT_ = t;
  // The kept position and travel belong to the previous place, so a new one must drop both.
  hasLastPosition_ = false;
  hasLastTravel_ = false;
}

void SplinePath::LocateUncached(float distance, int& segment, float& t) const {
  // Already on the curve (nearly always): what WrapDistance gives back unchanged.
  const float d = distance >= 0 && distance < table_.back() ? distance : WrapDistance(distance);
  // Last table entry at or below d; a run of equal entries (a segment of zero length) is skipped over.
  // The entries grow about evenly, so a guess from the ratio is right or next to it on most curves; a
  // few steps either way, else a binary search.
  const uint32_t last = static_cast<uint32_t>(table_.size()) - 1;  // index of the final entry
  uint32_t k = std::min(static_cast<uint32_t>(d * guessScale_), last);
  int steps = 0;
  if (table_[k] > d) {  // table_[0] is 0 and d is not below it: the walk down ends inside the table
    do --k;
    while (table_[k] > d && ++steps < 4);
    if (table_[k] > d) k = UpperBound(d) - 1;
  } else {
    while (k < last && table_[k + 1] <= d && ++steps <= 4) ++k;
    if (k < last && table_[k + 1] <= d) k = UpperBound(d) - 1;
  }
  k = std::min(k, last - 1);
  constexpr uint32_t N = SAMPLES_PER_SEGMENT;
  segment = static_cast<int>(k / N);
  if (straight_[k / N]) {
    // On a straight piece t is the fraction of its chord walked.
    const float start = table_[k / N * N], span = table_[k / N * N + N] - start;
    t = Clamp01((d - start) / span);
    return;
  }
  float span = table_[k + 1] - table_[k];
  float frac = span > 0 ? Clamp01((d - table_[k]) / span) : 0.0f;
  if (uneven_[k]) {
    const Bend& b = bend_[k];
    frac += frac * (1 - frac) * (b.in * (1 - frac) - b.out * frac);
  }
  t = (static_cast<float>(k % N) + frac) / N;
}

uint32_t SplinePath::UpperBound(float d) const {
  return static_cast<uint32_t>(std::upper_bound(table_.begin(), table_.end(), d) - table_.begin());
}

Vec3 SplinePath::PointOn(int segment, float t) const {
  // Horner on the power form: fewer operations than the Bernstein weights, and exact along a straight
  // piece's chord (its two higher terms are zero).
  const Poly& c = polys_[segment];
  return ((c.a * t + c.b) * t + c.c) * t + c.d;
}

Vec3 SplinePath::PositionAt(float distance) const {
  if (segments_.empty()) return single_;
  int segment;
  float t;
  Locate(distance, segment, t);
  if (!hasLastPosition_) {
    lastPosition_ = PointOn(segment, t);
    hasLastPosition_ = true;
  }
  return lastPosition_;
}

Vec3 SplinePath::TangentAt(float distance) const {
  if (segments_.empty()) return {1, 0, 0};
  int segment;
  float t;
  Locate(distance, segment, t);
  const CubicBezier& c = segments_[segment];
  Vec3 dir = straight_[segment] ? (c.p3 - c.p0).Normalized() : c.Direction(t);
  return dir.Dot(dir) > 0 ? dir : Vec3{1, 0, 0};
}

Vec3 SplinePath::TravelAt(float distance) const {
  if (segments_.empty()) return {1, 0, 0};
  int segment;
  float t;
  Locate(distance, segment, t);
  if (!hasLastTravel_) {
    const CubicBezier& c = segments_[segment];
    lastTravel_ = straight_[segment] ? c.p3 - c.p0 : c.Derivative(t);
    if (!(lastTravel_.Dot(lastTravel_) > 1e-12f)) {
      const Vec3 dir = c.Direction(t);
      lastTravel_ = dir.Dot(dir) > 0 ? dir : Vec3{1, 0, 0};
    }
    hasLastTravel_ = true;
  }
  return lastTravel_;
}

void SplinePath::Evaluate(float distance, Vec3& position, Vec3& tangent) const {
  if (segments_.empty()) {
    position = single_;
    tangent = {1, 0, 0};
    return;
  }
  int segment;
  float t;
  Locate(distance, segment, t);
  position = PointOn(segment, t);
  const CubicBezier& c = segments_[segment];
  tangent = straight_[segment] ? (c.p3 - c.p0).Normalized() : c.Direction(t);
  if (!(tangent.Length() > 0)) tangent = {1, 0, 0};
}

void SplinePath::Sample(std::vector<Vec3>& out, int curvedSteps) const {
  if (segments_.empty()) {
    if (hasPoint_) out.push_back(single_);
    return;
  }
  curvedSteps = std::max(curvedSteps, 1);
  for (const CubicBezier& c : segments_) {
    if (c.IsStraight()) {
      out.push_back(c.p0);
      continue;
    }
    for (int i = 0; i < curvedSteps; ++i) out.push_back(c.Position(static_cast<float>(i) / curvedSteps));
  }
  if (!closed_) out.push_back(segments_.back().p3);
}

}  // namespace vn
