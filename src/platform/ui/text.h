#pragma once
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace vn::ui {

/// A text label drawn in the element's rectangle. `fontSize` is in canvas units.
class Text : public Graphic {
  VN_COMPONENT(Text, Graphic)

 public:
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Font name; text is drawn with the renderer's one typeface until the draw list can name fonts.
  std::string font;
  bool wrap = true;  ///< break lines at spaces to fit the width

  /// A number as the game shows it: at most 7 significant digits, no trailing zeros, an exponent only for
  /// very large or small values ("3", "2.5", "6.9" for 6.8999996, "1E+20", "1E-05"; "NaN", "Infinity").
  static std::string FormatNumber(float value);

  void AppendDraw(DrawList& list, const DrawState& state) const override;
  Vec2 PreferredSize(float widthLimit) const override;
};

}  // namespace vn::ui
