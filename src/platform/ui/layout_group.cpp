/*
 * Gathers the children a layout group works on, measures an element's natural size and writes a
 * computed place back to a child. LayoutChildren supplies the list and PreferredSizeOf measures,
 * going down through nested groups by way of their own PreferredSize. PlaceChild then turns a
 * top-left, y-down place into anchors, sizeDelta and an anchored position.
 */
#include "platform/ui/layout_group.h"

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/ui/component_cast.h"
#include "platform/ui/graphic.h"

namespace vn::ui {

inline void to_json(nlohmann::json& j, const RectOffset& o) {
  j = nlohmann::json{{"left", o.left}, {"right", o.right}, {"top", o.top}, {"bottom", o.bottom}};
}
inline void from_json(const nlohmann::json& j, RectOffset& o) {
  o.left = j.value("left", 0.0f);
  o.right = j.value("right", 0.0f);
  o.top = j.value("top", 0.0f);
  o.bottom = j.value("bottom", 0.0f);
}

void LayoutGroup::Reflect(FieldTable<LayoutGroup>& f) {
  f.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}
VN_DEFINE_COMPONENT(LayoutGroup)

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) {
  std::vector<RectTransform*> out;
  GameObject* go = self.gameObject();
  if (!go) return out;
  for (const auto& child : go->children())
    if (child->activeSelf())
      if (auto* rt = FindComponent<RectTransform>(*child)) out.push_back(rt);
  return out;
}

Vec2 LayoutGroup::PreferredSizeOf(RectTransform& element) {
  GameObject* go = element.gameObject();
  if (go) {
    // Groups are tried before graphics, so an object with both a background picture and a group is
    // measured by its children.
    for (const auto& c : go->components())
      if (auto* group = ComponentCast<LayoutGroup>(c.get()); group && group->enabled()) return group->PreferredSize(element);
    for (const auto& c : go->components())
      if (auto* graphic = ComponentCast<Graphic>(c.get()); graphic && graphic->enabled())
        return graphic->PreferredSize(element.Size().x);
  }
  return element.Size();
}

void LayoutGroup::PlaceChild(RectTransform& child, float left, float top, Vec2 size) {
  child.SetAnchors({0, 1});
  child.sizeDelta = size;
  // The anchored position locates the pivot with y up, hence the sign change. For left 10, top 20,
  // size 100 x 40 and a centred pivot it is (60, -40).
  child.SetLayoutPosition({left + size.x * child.pivot.x, -(top + size.y * (1 - child.pivot.y))});
}

}  // namespace vn::ui
