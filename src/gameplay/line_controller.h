#pragma once
#include "gameplay/line_rotate.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

/// Spins its line for the whole level when it has spin data; auto-beat copies carry one without.
/// The angle is a function of the clock since the spin began, and a copy of a spinning line inherits that
/// start, so copies made later for beats turn exactly in step with their template.
class LineController : public vn::Behaviour {
  VN_COMPONENT(LineController, vn::Behaviour)

  LineRotate lineRotateData;
  bool hasRotateData = false;  ///< the data is set (the line spins)

  const LineRotate* LineRotateData() const { return hasRotateData ? &lineRotateData : nullptr; }
  /// Begins the spin: a full turn per rotateTime about the view axis, clockwise when isRight, forever.
  void StartRotate();
  void Start() override;
  void OnEnable() override;
  /// The spin's step of each frame, asked for again from each call while spinning: lines that do not spin
  /// (most of them) cost the frame nothing.
  void OnUpdateRequest() override;

 private:
  bool spinning_ = false;
  double spinStart_ = 0;
  vn::Quat baseRotation_;
};
