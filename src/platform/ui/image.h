#pragma once
#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace vn::ui {

/// A picture stretched over the element's rectangle, tinted by `color`; without a picture a flat colour
/// (with rounded corners when `cornerRadius` > 0 and the element is not rotated).
class Image : public Graphic {
  VN_COMPONENT(Image, Graphic)

 public:
  std::shared_ptr<Sprite> sprite;
  float cornerRadius = 0;  ///< canvas units; flat colour only

  /// Sizes the element to the picture's pixel size (anchors collapsed to anchorMin); nothing without one.
  void SetNativeSize();
  /// Drawn instead of `sprite` while set (a control's pressed or disabled picture); not saved.
  void SetOverrideSprite(std::shared_ptr<Sprite> s) { overrideSprite_ = std::move(s); }
  const std::shared_ptr<Sprite>& ActiveSprite() const { return overrideSprite_ ? overrideSprite_ : sprite; }

  void AppendDraw(DrawList& list, const DrawState& state) const override;
  Vec2 PreferredSize(float widthLimit) const override;

 private:
  std::shared_ptr<Sprite> overrideSprite_;
};

}  // namespace vn::ui
