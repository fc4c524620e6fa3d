/*
 * Decides whether two world shapes overlap. Overlap picks the test by kind and swaps the arguments
 * when only the second is a circle, so CircleBox handles a single order.
 */
#include "platform/physics/collision_2d.h"

#include <cmath>

namespace vn {

bool Collision2D::CircleCircle(Vec2 centerA, float radiusA, Vec2 centerB, float radiusB) {
  Vec2 d = centerB - centerA;
  float r = radiusA + radiusB;
  // Comparing squares saves a root: radii 1 and 2 at distance 3 give 9 < 9, which is false.
  return d.Dot(d) < r * r;
}

bool Collision2D::CircleBox(Vec2 center, float radius, const Shape2D& box) {
  // Closest point of the box to the circle's centre, in the box's own axes.
  Vec2 rel = center - box.center;
  Vec2 ay = box.AxisY();
  // With half width 2, a centre 5 along the axis clamps to 2, leaving 3 to hold against the
  // radius.
  float lx = Clamp(rel.Dot(box.axisX), -box.halfSize.x, box.halfSize.x);
  float ly = Clamp(rel.Dot(ay), -box.halfSize.y, box.halfSize.y);
  Vec2 closest = box.axisX * lx + ay * ly;
  Vec2 d = rel - closest;
  // A centre inside the box overlaps whatever the radius.
  return d.Dot(d) < radius * radius || (std::fabs(rel.Dot(box.axisX)) < box.halfSize.x &&
                                        std::fabs(rel.Dot(ay)) < box.halfSize.y);
}

bool Collision2D::BoxBox(const Shape2D& a, const Shape2D& b) {
  const Vec2 axes[4] = {a.axisX, a.AxisY(), b.axisX, b.AxisY()};
  Vec2 d = b.center - a.center;
  for (Vec2 axis : axes) {
    float ra = std::fabs(a.axisX.Dot(axis)) * a.halfSize.x + std::fabs(a.AxisY().Dot(axis)) * a.halfSize.y;
    float rb = std::fabs(b.axisX.Dot(axis)) * b.halfSize.x + std::fabs(b.AxisY().Dot(axis)) * b.halfSize.y;
    // One axis on which the projected half extents do not reach across the centre distance proves
    // the boxes apart.
    if (std::fabs(d.Dot(axis)) >= ra + rb) return false;
  }
  return true;
}

bool Collision2D::Overlap(const Shape2D& a, const Shape2D& b) {
  using K = Shape2D::Kind;
  if (a.kind == K::Circle && b.kind == K::Circle) return CircleCircle(a.center, a.radius, b.center, b.radius);
  if (a.kind == K::Circle) return CircleBox(a.center, a.radius, b);
  if (b.kind == K::Circle) return CircleBox(b.center, b.radius, a);
  return BoxBox(a, b);
}

}  // namespace vn
