#pragma once
#include <cstdint>
#include <vector>

namespace vn {

/// One rasterised glyph: an 8-bit coverage bitmap placed relative to the pen on the baseline.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;       ///< pixels from the pen to the bitmap's left edge
  int top = 0;        ///< pixels from the baseline up to the bitmap's top row
  float advance = 0;  ///< pen movement in pixels
  std::vector<uint8_t> coverage;  ///< width * height, row 0 on top
};

/// Where text gets its glyphs. The window and offscreen backends are given a TrueType one, and a game's text
/// measures with its backend's (Scene::glyphs()); without any, text is measured with fixed advances and drawn
/// as nothing.
class IGlyphProvider {
 public:
  virtual ~IGlyphProvider() = default;
  /// Null when no font has the code point. The pointer stays valid while the provider lives.
  virtual const GlyphBitmap* Glyph(char32_t codePoint, int pixelSize) = 0;
  virtual float Ascent(int pixelSize) = 0;      ///< baseline to the top of the tallest glyphs, > 0
  virtual float LineHeight(int pixelSize) = 0;  ///< baseline to baseline
};

}  // namespace vn
