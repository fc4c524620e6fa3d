#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace vn {

class IGlyphProvider;

/// Lays out UTF-8 text into lines and glyph pen positions; shared by the rasterizer and by UI measuring.
class TextLayout {
 public:
  struct PlacedGlyph {
    char32_t codePoint;
    Vec2 pen;  ///< baseline pen position in pixels, relative to the box's top-left
  };
  struct Line {
    size_t firstGlyph = 0, glyphCount = 0;
    float width = 0;
    float baseline = 0;  ///< from the box top
  };

  std::vector<PlacedGlyph> glyphs;
  std::vector<Line> lines;
  Vec2 size;  ///< width of the widest line, height of all lines

  /// `fontSize` in pixels; `wrapWidth` <= 0 means no wrapping. Explicit '\n' always breaks.
  /// Alignment offsets are applied inside `boxSize` (pass {0,0} to get left/top placement).
  static TextLayout Build(std::string_view text, float fontSize, IGlyphProvider* provider, float wrapWidth = 0,
                          TextAlign align = TextAlign::Left, TextVAlign vAlign = TextVAlign::Top,
                          Vec2 boxSize = {});
  /// Size in pixels of `text` laid out as above (current provider when null).
  static Vec2 Measure(std::string_view text, float fontSize, IGlyphProvider* provider = nullptr, float wrapWidth = 0);

  /// Decodes UTF-8; malformed bytes become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace vn
