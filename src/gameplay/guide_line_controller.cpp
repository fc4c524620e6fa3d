/*
 * On Awake, hides the button's object and disables the Text on the first child of the button's
 * parent. Without a button nothing happens; if the parent, its child or the Text is absent, only
 * the button is hidden.
 */
#include "gameplay/guide_line_controller.h"

#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void GuideLineController::Reflect(vn::FieldTable<GuideLineController>& f) {
  f.Field("trsGuideLine", &GuideLineController::trsGuideLine)
      .Field("btnShow", &GuideLineController::btnShow)
      .Field("sprites", &GuideLineController::sprites)
      .Field("isShow", &GuideLineController::isShow);
}
VN_DEFINE_COMPONENT(GuideLineController)

void GuideLineController::Awake() {
  vn::ui::Button* btn = btnShow.Get();
  if (!btn) return;
  vn::GameObject* button = btn->gameObject();
  button->SetActive(false);
  vn::GameObject* parent = button->parent();
  vn::GameObject* first = parent ? parent->GetChild(0) : nullptr;
  if (auto* text = first ? first->GetComponent<vn::ui::Text>() : nullptr) text->SetEnabled(false);
}
