#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/glyph_provider.h"

typedef struct _TTF_Font TTF_Font;

namespace vn {

/// Glyphs from TrueType fonts through SDL2_ttf: the first font that has a code point draws it, so the CJK
/// font after Noto Sans fills in what the Latin font lacks. Works without a display. Main thread only.
class TtfGlyphProvider : public IGlyphProvider {
 public:
  /// Opens the fonts that exist among `fontFiles` (DefaultFontFiles() when empty).
  explicit TtfGlyphProvider(std::vector<std::string> fontFiles = {});
  ~TtfGlyphProvider() override;
  TtfGlyphProvider(const TtfGlyphProvider&) = delete;
  TtfGlyphProvider& operator=(const TtfGlyphProvider&) = delete;

  /// The packaged Noto Sans, then Noto Sans CJK, from the data folder's Resources/Fonts.
  static std::vector<std::string> DefaultFontFiles();
  /// False when no font could be opened (text then measures with fixed advances and draws nothing).
  bool IsValid() const { return !files_.empty(); }
  const std::vector<std::string>& FontFiles() const { return files_; }

  const GlyphBitmap* Glyph(char32_t codePoint, int pixelSize) override;
  float Ascent(int pixelSize) override;
  float LineHeight(int pixelSize) override;

 private:
  const std::vector<TTF_Font*>& Fonts(int pixelSize);
  std::vector<std::string> files_;
  std::map<int, std::vector<TTF_Font*>> fonts_;  // by pixel size, in file order (null where opening failed)
  std::unordered_map<uint64_t, std::unique_ptr<GlyphBitmap>> glyphs_;  // null: no font has it
  bool ttfStarted_ = false;
};

}  // namespace vn
