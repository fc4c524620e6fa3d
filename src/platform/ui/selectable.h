#pragma once
#include <cstdint>
#include <memory>

#include "platform/render/sprite.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace vn::ui {

/// How a control shows its state on its target graphic.
enum class SelectableTransition : uint8_t { None, ColorTint, SpriteSwap };

/// Base of the controls a pointer works: tracks hover and press and shows the normal, highlighted,
/// pressed and disabled looks on `targetGraphic` (the graphic on the same object when none is set).
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  VN_COMPONENT(Selectable, Behaviour)

 public:
  enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

  /// A control that is not interactable shows the disabled look and ignores the pointer.
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::shared_ptr<Sprite> highlightedSprite;  ///< SpriteSwap pictures; null keeps the normal one
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> disabledSprite;

  void SetInteractable(bool on);
  /// `interactable`, and no canvas group above says otherwise.
  bool IsInteractable() const;
  State CurrentState() const;
  /// Applies the look of the current state (and a control's own visuals: a switch's knob, a slider's fill);
  /// the canvas also calls it at every layout.
  virtual void RefreshLook();
  Graphic* TargetGraphic() const;

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool PointerInside() const { return hovered_; }
  bool PointerDown() const { return pressed_; }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace vn::ui
