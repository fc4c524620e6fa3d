/*
 * Checks how text is broken into lines, placed in a box and decoded from UTF-8. The layouts are
 * built with a null glyph provider, so no font is needed and the expected positions are plain
 * arithmetic on fixed advances. Decoding is tested apart from layout, by calling the decoder
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/glyph_provider.h"
#include "platform/render/text_layout.h"

namespace {

using vn::TextLayout;

// Without a provider every glyph advances 0.55 em: at 20 px that is 11 px, lines 24 px apart.
TEST(TextLayout, WrapsAtSpacesThenInsideLongWordsAndKeepsExplicitBreaks) {
  struct Case {
    const char* text;
    float wrap;
    std::vector<size_t> lineLengths;  // glyphs per line
    const char* why;
  };
  // Three glyphs take 33 px and a fourth would reach 44, so a 40 px line holds three. At 70 px "ab
  // cd" takes 55 px and a seventh glyph would reach 77, so "ef" moves down.
  const Case cases[] = {
      {"ab cd", 0, {5}, "no wrapping without a width"},
      {"ab cd", 40, {2, 2}, "the space at the break is dropped"},
      {"ab cd ef", 70, {5, 2}, "as many words as fit"},
      {"abcdefgh", 40, {3, 3, 2}, "a word longer than the line breaks between letters (CJK text has no spaces)"},
      {"a\nb\n\nc", 0, {1, 1, 0, 1}, "explicit breaks, empty lines kept"},
      {"", 0, {0}, "empty text is one empty line"},
  };
  for (const Case& c : cases) {
    TextLayout layout = TextLayout::Build(c.text, 20, nullptr, c.wrap);
    std::vector<size_t> lengths;
    for (const auto& line : layout.lines) lengths.push_back(line.glyphCount);
    EXPECT_EQ(lengths, c.lineLengths) << c.why;
    // Empty lines count towards the height: "a\nb\n\nc" is 4 * 24 = 96 px high.
    EXPECT_FLOAT_EQ(layout.size.y, 24.0f * c.lineLengths.size()) << c.why;
    if (c.wrap > 0) {
      for (const auto& line : layout.lines) EXPECT_LE(line.width, c.wrap) << c.why;
    }
  }
}

TEST(TextLayout, AlignsLinesInsideTheBox) {
  TextLayout layout = TextLayout::Build("ab\nabcd", 20, nullptr, 0, vn::TextAlign::Right, vn::TextVAlign::Bottom, {100, 100});
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.glyphs[0].pen.x, 100 - 22) << "right edge of the short line at the box edge";
  // The newline makes no glyph, so index 2 is the first letter of the second line, which is 4 * 11
  // = 44 px wide.
  EXPECT_FLOAT_EQ(layout.glyphs[2].pen.x, 100 - 44);
  EXPECT_FLOAT_EQ(layout.lines[1].baseline, 100 - 24 + 16) << "last line's box ends at the bottom (ascent 0.8 em)";
  // (100 - 22) / 2 = 39; counting the space would give (100 - 33) / 2 = 33.5.
  TextLayout centred = TextLayout::Build("ab ", 20, nullptr, 0, vn::TextAlign::Center, vn::TextVAlign::Middle, {100, 100});
  EXPECT_FLOAT_EQ(centred.glyphs[0].pen.x, 39) << "a trailing space does not shift centring";
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
  EXPECT_EQ(TextLayout::DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xB5"), (std::u32string{U'a', 0xE9, 0x4E2D, 0x1F3B5}));
  EXPECT_EQ(TextLayout::DecodeUtf8("\xC3"), std::u32string{0xFFFD}) << "truncated sequence";
  // Bad bytes are replaced one by one, not as a group, so decoding picks up again at the next
  // byte.
  EXPECT_EQ(TextLayout::DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD})) << "overlong encoding";
  EXPECT_EQ(TextLayout::DecodeUtf8("\xED\xA0\x80z"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD, U'z'})) << "surrogate";
  EXPECT_EQ(TextLayout::DecodeUtf8("\xFFok"), (std::u32string{0xFFFD, U'o', U'k'}));
}

}  // namespace
