/*
 * Turns UTF-8 text into positioned glyphs in three stages. The text is decoded to code points, a
 * pen then places them left to right while lines are closed at newlines or at the wrap width, and
 * a last pass adds the alignment offsets and baselines. Until that last pass each glyph's x is
 * relative to its own line's start, which the width and wrapping arithmetic relies on.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/glyph_provider.h"

namespace vn {

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp;
    if (c < 0x80) { extra = 0; cp = c; }
    else if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // The last continuation byte must lie inside the text, so a sequence cut off at the end fails
    // here without being read.
    bool ok = i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t MIN_FOR_LENGTH[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values past Unicode's end: C0 80 decodes to 0, below
    // the two-byte minimum 0x80.
    if (!ok || cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Skipping one byte, not the whole sequence, keeps valid text after a bad lead: E2 41 gives
      // U+FFFD and then 'A'.
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextLayout TextLayout::Build(std::string_view text, float fontSize, IGlyphProvider* provider, float wrapWidth,
                             TextAlign align, TextVAlign vAlign, Vec2 boxSize) {
  TextLayout layout;
  int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  // Without a provider the metrics are fixed fractions of the size: 20 px gives ascent 16, line
  // height 24 and advance 11.
  float ascent = provider ? provider->Ascent(px) : 0.8f * px;
  float lineHeight = provider ? provider->LineHeight(px) : 1.2f * px;
  auto advanceOf = [&](char32_t cp) {
    if (provider)
      if (const GlyphBitmap* g = provider->Glyph(cp, px)) return g->advance;
    return 0.55f * px;
  };

  std::u32string cps = DecodeUtf8(text);
  Line line;
  float penX = 0;
  long lastSpace = -1;  // index into glyphs of the last space on the current line
  // Closes the current line before `endGlyph`. It resets `line`, so the caller must set firstGlyph
  // before more glyphs are added.
  auto finishLine = [&](size_t endGlyph) {
    line.glyphCount = endGlyph - line.firstGlyph;
    line.width = 0;
    for (size_t k = line.firstGlyph; k < endGlyph; ++k)
      line.width = std::max(line.width, layout.glyphs[k].pen.x + advanceOf(layout.glyphs[k].codePoint));
    // trailing spaces do not count towards alignment
    for (size_t k = endGlyph; k > line.firstGlyph && layout.glyphs[k - 1].codePoint == U' '; --k)
      line.width = layout.glyphs[k - 1].pen.x;
    layout.lines.push_back(line);
    line = Line{};
  };
  line.firstGlyph = 0;
  for (char32_t cp : cps) {
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      finishLine(layout.glyphs.size());
      line.firstGlyph = layout.glyphs.size();
      penX = 0;
      lastSpace = -1;
      continue;
    }
    float adv = advanceOf(cp);
    // Spaces never start a wrap, and a line needs at least one glyph first, so a glyph wider than
    // wrapWidth still gets placed.
    if (wrapWidth > 0 && cp != U' ' && penX + adv > wrapWidth && layout.glyphs.size() > line.firstGlyph) {
      size_t breakAt;
      if (lastSpace >= 0) {
        breakAt = static_cast<size_t>(lastSpace);
        finishLine(breakAt);
        layout.glyphs.erase(layout.glyphs.begin() + static_cast<long>(breakAt));  // the space itself goes
      } else {
        breakAt = layout.glyphs.size();
        finishLine(breakAt);
      }
      line.firstGlyph = breakAt;
      // Moves the carried-over word to the new line's start. With advance 11 and wrapWidth 40, "a
      // bcd" breaks at 'c': 'b' moves from 22 to 0 and the pen from 33 to 11. When nothing follows
      // the space, the shift is the whole pen position.
      float shift = breakAt < layout.glyphs.size() ? layout.glyphs[breakAt].pen.x : penX;
      for (size_t k = breakAt; k < layout.glyphs.size(); ++k) layout.glyphs[k].pen.x -= shift;
      penX -= shift;
      lastSpace = -1;
    }
    if (cp == U' ') lastSpace = static_cast<long>(layout.glyphs.size());
    layout.glyphs.push_back({cp, {penX, 0}});
    penX += adv;
  }
  // Closes the last line even when it has no glyphs, so empty text still measures one line high.
  finishLine(layout.glyphs.size());

  float totalHeight = lineHeight * static_cast<float>(layout.lines.size());
  float top = 0;
  if (vAlign == TextVAlign::Middle) top = (boxSize.y - totalHeight) * 0.5f;
  else if (vAlign == TextVAlign::Bottom) top = boxSize.y - totalHeight;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    Line& l = layout.lines[i];
    l.baseline = top + ascent + lineHeight * static_cast<float>(i);
    float x = 0;
    if (align == TextAlign::Center) x = (boxSize.x - l.width) * 0.5f;
    else if (align == TextAlign::Right) x = boxSize.x - l.width;
    for (size_t k = l.firstGlyph; k < l.firstGlyph + l.glyphCount; ++k) {
      layout.glyphs[k].pen.x += x;
      layout.glyphs[k].pen.y = l.baseline;
    }
    layout.size.x = std::max(layout.size.x, l.width);
  }
  layout.size.y = totalHeight;
  return layout;
}

Vec2 TextLayout::Measure(std::string_view text, float fontSize, IGlyphProvider* provider, float wrapWidth) {
  return Build(text, fontSize, provider, wrapWidth).size;
}

}  // namespace vn
