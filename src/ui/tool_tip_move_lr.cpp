/*
 * Starts an endless back-and-forth tween when the component starts and kills it by its tag on
 * destruction, so it does not outlive this component.
 */
#include "ui/tool_tip_move_lr.h"

#include "platform/scene/field_table.h"
#include "platform/tween/tweens.h"

void ToolTipMoveLR::Reflect(vn::FieldTable<ToolTipMoveLR>& f) { f.Field("dir", &ToolTipMoveLR::dir); }
VN_DEFINE_COMPONENT(ToolTipMoveLR)

void ToolTipMoveLR::Start() {
  Tweens()
      .LocalMoveX(gameObject(), transform().LocalPosition().x + dir, TIME_MOVE)
      .SetEase(vn::Ease::Linear)
      .SetLoops(-1, vn::LoopType::Yoyo)
      .SetTag(this);
}

void ToolTipMoveLR::OnDestroy() { Tweens().Kill(this); }
