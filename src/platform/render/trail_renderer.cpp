/*
 * Turns an object's recent positions into one polyline in world space. LateUpdate drops the points
 * that have aged out, then adds the current position or refreshes the newest point. AppendDraw
 * copies the ring, oldest first, into the draw list's shared point array. Enabling the component
 * empties the ring.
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
  Clear();
}

void TrailRenderer::PushBack(const Point& point) {
  // Full, or no storage yet. Points are copied oldest first so that head_ can restart at 0; old
  // offsets would be wrong modulo the new size.
  if (count_ == ring_.size()) {
    std::vector<Point> grown;
    grown.reserve(ring_.empty() ? 16 : ring_.size() * 2);
    for (size_t i = 0; i < count_; ++i) grown.push_back(At(i));
    grown.resize(grown.capacity());
    ring_.swap(grown);
    head_ = 0;
  }
  ring_[(head_ + count_) % ring_.size()] = point;
  ++count_;
}

void TrailRenderer::LateUpdate() { Record(Time().time); }

void TrailRenderer::Record(double now) {
  while (count_ > 0 && now - At(0).time > time) PopFront();
  if (!emitting || !gameObject()) return;
  Vec3 p = transform().Position();
  // Measured from the last kept point, so small steps add up: with 0.02, steps of 0.015 add a
  // point every second frame.
  if (count_ == 0 || Distance(At(count_ - 1).position, p) >= minVertexDistance) PushBack({p, now});
  else At(count_ - 1).time = now;  // standing still keeps the head point alive
}

void TrailRenderer::AppendDraw(DrawList& list, const Affine2&) const {
  float width = startWidth * widthMultiplier;
  // Written as !(width > 0) so that NaN is refused too.
  if (count_ < 2 || !(width > 0) || color.a <= 0) return;
  DrawPolyline line;
  line.firstPoint = static_cast<uint32_t>(list.points.size());
  line.pointCount = static_cast<uint32_t>(count_);
  line.width = width;
  line.color = color;
  for (size_t i = 0; i < count_; ++i) list.points.push_back(At(i).position.XY());
  list.commands.push_back({DrawSpace::World, line});
}

VN_DEFINE_COMPONENT(TrailRenderer)

}  // namespace vn
