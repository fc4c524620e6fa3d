/*
 * Keeps two flags, hovered_ and pressed_, and derives the look from them. Pointer handlers and
 * enable or disable callbacks change the flags, then call RefreshLook, which works out the state
 * afresh and applies it as a tint or a sprite. Derived controls override RefreshLook and call this
 * one first.
 */
#include "platform/ui/selectable.h"

#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/component_cast.h"
#include "platform/ui/image.h"

namespace vn::ui {

void Selectable::Reflect(FieldTable<Selectable>& f) {
  f.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("highlightedSprite", &Selectable::highlightedSprite)
      .Field("pressedSprite", &Selectable::pressedSprite)
      .Field("disabledSprite", &Selectable::disabledSprite);
}
VN_DEFINE_COMPONENT(Selectable)

void Selectable::SetInteractable(bool on) {
  // Writing the field directly skips the refresh, so the old look stays until the next
  // RefreshLook.
  interactable = on;
  RefreshLook();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

Graphic* Selectable::TargetGraphic() const {
  // An explicit target wins; otherwise the control's own object is searched, and the result can be
  // null.
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject() ? FindComponent<Graphic>(*gameObject()) : nullptr;
}

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  // Needs both flags: dragging off a held control shows Normal, and coming back with the button
  // still down shows Pressed again.
  if (pressed_ && hovered_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::RefreshLook() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  // An inactive control ignores hover and press, but still shows Disabled when it is not
  // interactable.
  State state = IsActiveAndEnabled() ? CurrentState() : (IsInteractable() ? State::Normal : State::Disabled);
  if (transition == SelectableTransition::ColorTint) {
    // The state is the index into both arrays below, so their order must follow the enum.
    static_assert(static_cast<int>(State::Disabled) == 3);
    const Color* colors[4] = {&normalColor, &highlightedColor, &pressedColor, &disabledColor};
    g->SetTransitionTint(*colors[static_cast<int>(state)]);
  } else if (transition == SelectableTransition::SpriteSwap) {
    if (auto* image = dynamic_cast<Image*>(g)) {
      const std::shared_ptr<Sprite>* sprites[4] = {nullptr, &highlightedSprite, &pressedSprite, &disabledSprite};
      const auto* s = sprites[static_cast<int>(state)];
      // Normal has no entry, so it passes null and clears the override left by an earlier state.
      image->SetOverrideSprite(s ? *s : nullptr);
    }
  }
}

void Selectable::OnEnable() { RefreshLook(); }

void Selectable::OnDisable() {
  // Forgets the pointer, so a control disabled while held does not come back pressed.
  hovered_ = pressed_ = false;
  RefreshLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Recorded even while not interactable, so the highlight can appear as soon as the control is
  // enabled again.
  hovered_ = true;
  RefreshLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  RefreshLook();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  pressed_ = true;
  RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Has no interactable check, unlike OnPointerDown: a control locked in mid-press must still
  // release pressed_.
  if (data.button != PointerButton::Left) return;
  pressed_ = false;
  RefreshLook();
}

}  // namespace vn::ui
