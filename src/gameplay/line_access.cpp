/*
 * Finds the spline components on a line object and forwards to them, draws a line's curve into its
 * renderer, and samples curve positions at a distance. Length, closedness and points come from the
 * line's curve math, and a line without one gets a default answer. The cursor calls use their
 * pointer unchecked, so a null from Translate has to be caught before it is passed on.
 */
#include "gameplay/line_access.h"

#include <algorithm>
#include <cmath>

#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/rotate_cursor.h"
#include "platform/spline/translate_cursor.h"

vn::TranslateCursor* LineAccess::Translate(vn::GameObject* line) {
  return line ? line->GetComponent<vn::TranslateCursor>() : nullptr;
}

vn::CurveMath* LineAccess::Math(vn::GameObject* line) { return line ? line->GetComponent<vn::CurveMath>() : nullptr; }

float LineAccess::Distance(const vn::TranslateCursor* cursor) { return cursor->Distance(); }
void LineAccess::SetDistance(vn::TranslateCursor* cursor, float distance) { cursor->SetDistance(distance); }
float LineAccess::DistanceRatio(const vn::TranslateCursor* cursor) { return cursor->DistanceRatio(); }
void LineAccess::SetDistanceRatio(vn::TranslateCursor* cursor, float ratio) { cursor->SetDistanceRatio(ratio); }
void LineAccess::Attach(vn::TranslateCursor* cursor, vn::GameObject* object) { cursor->Attach(object); }
void LineAccess::Detach(vn::TranslateCursor* cursor) { cursor->DetachAll(); }

bool LineAccess::IsClosed(vn::GameObject* line) {
  vn::CurveMath* math = Math(line);
  return math ? math->Closed() : true;
}

float LineAccess::Length(vn::GameObject* line) {
  vn::CurveMath* math = Math(line);
  return math ? math->Length() : 0.0f;
}

vn::RotateCursor* LineAccess::AddRotate(vn::GameObject* line) {
  if (vn::CurveMath* math = Math(line)) math->computeTangents = true;
  return line->AddComponent<vn::RotateCursor>();
}

void LineAccess::OrientAlongCurve(vn::RotateCursor* rotate, vn::GameObject* picture) {
  if (!rotate || !picture) return;
  rotate->SetUpSpace(vn::ECursorUpSpace::Local);
  rotate->SetOffsetAngle({0, -90, 0});
  rotate->Attach(picture);
}

void LineAccess::DrawCurve(vn::GameObject* line) {
  auto* renderer = line ? line->GetComponent<vn::LineRenderer>() : nullptr;
  vn::CurveMath* math = Math(line);
  // Points already present are kept, so a second call changes nothing.
  if (!renderer || !math || renderer->positionCount() > 0) return;
  const float length = math->Length();
  if (length <= 0) return;
  const bool closed = math->Closed();
  const int count = 96;
  renderer->useWorldSpace = false;
  renderer->loop = closed;
  // Both cases draw 96 segments. A closed curve ends at i = 95, 95/96 of its length, and the loop
  // flag joins it to the start; an open one needs a 97th point, i = 96, to reach its end.
  renderer->SetPositionCount(closed ? count : count + 1);
  for (int i = 0; i < renderer->positionCount(); ++i)
    renderer->SetPosition(i, math->LocalPositionAt(length * static_cast<float>(i) / static_cast<float>(count)));
}

void LineAccess::SetLineVisible(vn::GameObject* line, bool visible) {
  if (auto* renderer = line ? line->GetComponent<vn::LineRenderer>() : nullptr) renderer->SetEnabled(visible);
}

namespace {
float WrapOnto(const vn::CurveMath& math, float distance) {
  const float length = math.Length();
  // Returned as is, since fmod by a zero length would give NaN.
  if (length <= 0) return distance;
  if (math.Closed()) {
    // fmod keeps the sign of its input, so a negative remainder moves up one lap: on a closed
    // length of 10, 23 becomes 3 and -3 becomes 7.
    distance = std::fmod(distance, length);
    return distance < 0 ? distance + length : distance;
  }
  return std::clamp(distance, 0.0f, length);
}
}  // namespace

vn::Vec3 LineAccess::PositionAt(const vn::CurveMath* math, float distance) {
  return math ? math->PositionAt(WrapOnto(*math, distance)) : vn::Vec3{};
}

vn::Vec3 LineAccess::PositionAt(const vn::CurveMath* math, float distance, const vn::Mat4& toWorld) {
  return math ? math->PositionAt(WrapOnto(*math, distance), toWorld) : vn::Vec3{};
}
