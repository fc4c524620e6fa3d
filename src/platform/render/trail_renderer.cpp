/*
 * Keeps a queue of timestamped positions, oldest at the front, and draws it as one world-space
 * polyline. LateUpdate passes the current time to Record, which first drops aged points and then
 * stores or refreshes the newest. AppendDraw only reads the queue.
 */
#include "platform/render/trail_renderer.h"

#include "platform/render/draw_list.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/time/frame_loop.h"

namespace vn {

void TrailRenderer::Reflect(FieldTable<TrailRenderer>& f) {
  f.Field("time", &TrailRenderer::time)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
      .Field("color", &TrailRenderer::color)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance);
}

void TrailRenderer::OnEnable() {
  // A trail switched back on starts fresh instead of joining where it was left.
  points_.clear();
}

void TrailRenderer::LateUpdate() { Record(Time().time); }

void TrailRenderer::Record(double now) {
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  // Ageing runs before this return, so a trail that stops emitting still fades out.
  if (!emitting || !gameObject()) return;
  Vec3 p = transform().Position();
  // Distance is taken from the last stored point, so slow movement adds up: with a minimum of
  // 0.02, a step of 0.015 is skipped and the next, at 0.03, is stored.
  if (points_.empty() || Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
  else points_.back().time = now;  // standing still keeps the head point alive
}

void TrailRenderer::AppendDraw(DrawList& list, const Affine2&) const {
  float width = startWidth * widthMultiplier;
  // The negated test also refuses a NaN width.
  if (points_.size() < 2 || !(width > 0) || color.a <= 0) return;
  DrawPolyline line;
  line.firstPoint = static_cast<uint32_t>(list.points.size());
  line.pointCount = static_cast<uint32_t>(points_.size());
  line.width = width;
  line.color = color;
  for (const Point& p : points_) list.points.push_back(p.position.XY());
  list.commands.push_back({DrawSpace::World, line});
}

VN_DEFINE_COMPONENT(TrailRenderer)

}  // namespace vn
