/*
 * Feeds a sampled spline to the line renderer on the same object whenever the last drawing no
 * longer matches. Refresh samples the path, converts it to the renderer's space and records the
 * curve version, space and matrix it used; LateUpdate has Stale compare those records with the
 * present. OnEnable refreshes without that comparison.
 */
#include "platform/spline/curve_line_sampler.h"

#include <cstring>

#include "platform/render/line_renderer.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/spline_curve.h"

namespace vn {

void CurveLineSampler::Reflect(FieldTable<CurveLineSampler>& f) { f.Field("curvedSteps", &CurveLineSampler::curvedSteps); }
VN_DEFINE_COMPONENT(CurveLineSampler)

bool CurveLineSampler::Stale(const LineRenderer& renderer) const {
  const SplineCurve* curve = GetComponent<SplineCurve>();
  // With no curve there is nothing to sample, so the renderer keeps its last points.
  if (!curve) return false;
  if (!drawn_ || curve->Version() != drawnVersion_ || renderer.useWorldSpace != drawnWorldSpace_) return true;
  // Local-space points do not depend on where the object stands, so moving it needs no resampling.
  if (!renderer.useWorldSpace) return false;
  Mat4 now = transform().LocalToWorld();
  return std::memcmp(now.m, drawnToWorld_.m, sizeof now.m) != 0;
}

void CurveLineSampler::Refresh() {
  LineRenderer* renderer = GetComponent<LineRenderer>();
  const SplineCurve* curve = GetComponent<SplineCurve>();
  if (!renderer || !curve) return;
  scratch_.clear();
  curve->Path().Sample(scratch_, curvedSteps);
  drawnToWorld_ = transform().LocalToWorld();
  if (renderer->useWorldSpace)
    for (Vec3& p : scratch_) p = drawnToWorld_.MultiplyPoint(p);
  renderer->SetPositions(scratch_);
  renderer->loop = curve->Closed();
  drawnVersion_ = curve->Version();
  drawnWorldSpace_ = renderer->useWorldSpace;
  drawn_ = true;
}

void CurveLineSampler::OnEnable() {
  LineRenderer* renderer = GetComponent<LineRenderer>();
  if (renderer && renderer->enabled()) Refresh();
}

void CurveLineSampler::LateUpdate() {
  LineRenderer* renderer = GetComponent<LineRenderer>();
  if (renderer && renderer->enabled() && Stale(*renderer)) Refresh();
}

}  // namespace vn
