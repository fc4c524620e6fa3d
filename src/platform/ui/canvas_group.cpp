/*
 * Checks whether the canvas groups from an object up to its topmost ancestor let controls react;
 * alpha and raycast blocking are only stored here, and the canvas applies them.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/ui/component_cast.h"

namespace vn::ui {

void CanvasGroup::Reflect(FieldTable<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
VN_DEFINE_COMPONENT(CanvasGroup)

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  // One refusing group is enough: an interactable group further down cannot override it.
  for (const GameObject* go = object; go; go = go->parent())
    for (const auto& c : go->components())
      if (auto* group = ComponentCast<CanvasGroup>(c.get()); group && group->enabled() && !group->interactable) return false;
  return true;
}

}  // namespace vn::ui
