/*
 * Formats numbers for display, measures a label for layout, and queues it for drawing in screen
 * space. Measuring uses canvas units, while drawing scales the font size by the element's
 * transform.
 */
#include "platform/ui/text.h"

#include <cmath>
#include <cstdio>

#include "platform/render/draw_list.h"
#include "platform/render/text_layout.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace vn::ui {

void Text::Reflect(FieldTable<Text>& f) {
  f.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Field("wrap", &Text::wrap);
}
VN_DEFINE_COMPONENT(Text)

std::string Text::FormatNumber(float value) {
  // NaN and infinities are spelled out here because %G would print NAN and INF.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // also for -0
  char buffer[32];
  // %G switches to an exponent once the number needs more than 7 integer digits: 1234567 prints in
  // full, 12345678 as 1.234568E+07.
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}

Vec2 Text::PreferredSize(float widthLimit) const {
  // Without wrap the caller's width limit is ignored and 0 is passed instead.
  return TextLayout::Measure(text, static_cast<float>(fontSize), scene() ? scene()->glyphs() : nullptr,
                             wrap ? widthLimit : 0);
}

void Text::AppendDraw(DrawList& list, const DrawState& state) const {
  Color c = DrawColor(state.alpha);
  if (text.empty() || c.a <= 0 || fontSize <= 0) return;
  const Affine2& m = state.toScreen;
  // Length of a mapped vertical unit vector, which rotation does not change: at a scale of 2, a
  // font size of 14 is drawn at 28.
  float scale = m.ApplyVector({0, 1}).Length();
  static constexpr TextAlign H[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  static constexpr TextVAlign V[3] = {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom};
  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so 5 % 3 = 2 picks Right
  // and 5 / 3 = 1 picks Middle.
  int a = static_cast<int>(alignment);
  list.AddText(DrawSpace::Screen, text, fontSize * scale, c, RectTransform::MappedBounds(m, state.rect), H[a % 3],
               V[a / 3], wrap);
}

}  // namespace vn::ui
