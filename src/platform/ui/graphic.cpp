/*
 * Supplies what drawable elements share: finding their rectangle, combining their colour and a
 * default preferred size.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/ui/component_cast.h"
#include "platform/ui/rect_transform.h"

namespace vn::ui {

void Graphic::Reflect(FieldTable<Graphic>& f) {
  f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
VN_DEFINE_COMPONENT(Graphic)

RectTransform* Graphic::rectTransform() const { return gameObject() ? FindComponent<RectTransform>(*gameObject()) : nullptr; }

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color * transitionTint_;
  // Only alpha takes the group factor: 0.5 in the colour, 1 in the tint and 0.5 from groups gives
  // 0.25.
  c.a *= groupAlpha;
  return c;
}

Vec2 Graphic::PreferredSize(float) const {
  RectTransform* rt = rectTransform();
  return rt ? rt->Size() : Vec2{};
}

}  // namespace vn::ui
