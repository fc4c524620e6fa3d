#include "gameplay/guide_line_controller.h"

#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "platform/ui/graphic.h"

void GuideLineController::Reflect(vn::FieldTable<GuideLineController>& f) {
  f.Field("trsGuideLine", &GuideLineController::trsGuideLine)
      .Field("btnShow", &GuideLineController::btnShow)
      .Field("sprites", &GuideLineController::sprites)
      .Field("isShow", &GuideLineController::isShow);
}
VN_DEFINE_COMPONENT(GuideLineController)

void GuideLineController::Awake() {
  vn::GameObject* button = btnShow.Get();
  if (!button) return;
  button->SetActive(false);
  vn::GameObject* parent = button->parent();
  vn::GameObject* first = parent ? parent->GetChild(0) : nullptr;
  if (auto* text = first ? first->GetComponent<vn::Graphic>() : nullptr) text->SetEnabled(false);
}
