/*
 * Stores a line's points and turns them into one polyline command per draw. Width and colour are
 * combined with the optional material at draw time, so material edits show on the next draw. The
 * points go into the list's shared array and the command refers to them by range.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/draw_list.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/game_object.h"

namespace vn {

void LineRenderer::Reflect(FieldTable<LineRenderer>& f) {
  f.Field("positions", &LineRenderer::positions)
      .Field("material", &LineRenderer::material)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("loop", &LineRenderer::loop)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("color", &LineRenderer::color);
}

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) count = 0;
  // Copied before the resize: growing {A, B} to 4 gives {A, B, B, B}. After a shrink to 0, growth
  // starts from the origin.
  Vec3 fill = positions.empty() ? Vec3{} : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }

float LineRenderer::DrawnWidth() const { return startWidth * widthMultiplier * (material ? material->width : 1.0f); }

Color LineRenderer::DrawnColor() const { return material ? color * material->color : color; }

void LineRenderer::AppendDraw(DrawList& list, const Affine2& localToWorld) const {
  if (positions.empty()) return;
  float width = DrawnWidth();
  Color c = DrawnColor();
  // Written as a negation so that a NaN width is skipped as well.
  if (!(width > 0) || c.a <= 0) return;
  DrawPolyline line;
  // Must be read before the points are appended, since it marks where this line's range starts.
  line.firstPoint = static_cast<uint32_t>(list.points.size());
  line.pointCount = static_cast<uint32_t>(positions.size());
  line.width = width;
  line.color = c;
  line.closed = loop;
  if (useWorldSpace) {
    // World points ignore the object's transform, so moving the object leaves the line in place.
    for (const Vec3& p : positions) list.points.push_back(p.XY());
  } else {
    for (const Vec3& p : positions) list.points.push_back(localToWorld.Apply(p.XY()));
  }
  list.commands.push_back({DrawSpace::World, line});
}

VN_DEFINE_COMPONENT(LineRenderer)

}  // namespace vn
