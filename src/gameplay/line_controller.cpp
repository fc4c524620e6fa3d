/*
 * Turns a line at a constant rate, computing its angle from the time elapsed rather than adding up
 * steps. StartRotate records the start time and resting rotation, and each update while spinning
 * requests the next.
 */
#include "gameplay/line_controller.h"

#include <cmath>

#include "platform/scene/field_table.h"
#include "platform/time/frame_loop.h"

void LineController::Reflect(vn::FieldTable<LineController>& f) {
  f.Field("lineRotateData", &LineController::lineRotateData).Field("hasRotateData", &LineController::hasRotateData);
}
VN_DEFINE_COMPONENT(LineController)

void LineController::Start() {
  // Restarting a copy that is already spinning would take its turned rotation as the base and
  // reset its clock.
  if (!spinning_) StartRotate();
}

void LineController::StartRotate() {
  if (!hasRotateData || !(lineRotateData.rotateTime > 0)) return;
  spinning_ = true;
  spinStart_ = Time().time;
  baseRotation_ = transform().LocalRotation();
  RequestUpdate();
}

// A copy of a spinning line comes spinning.
void LineController::OnEnable() {
  if (spinning_) RequestUpdate();
}

void LineController::OnUpdateRequest() {
  if (!spinning_) return;
  RequestUpdate();  // its place in this pass has passed: the next frame's
  const double period = lineRotateData.rotateTime;
  const double phase = std::fmod(Time().time - spinStart_, period) / period;
  // With a period of 4 s, 5 s after the start the phase is 0.25: -90 degrees when isRight,
  // otherwise 90.
  const float angle = static_cast<float>((lineRotateData.isRight ? -360.0 : 360.0) * phase);
  transform().SetLocalRotation((baseRotation_ * vn::Quat::Euler(0, 0, angle)).Normalized());
}
