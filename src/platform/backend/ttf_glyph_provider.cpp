/*
 * Renders single characters to coverage bitmaps with SDL_ttf and caches the result per code point
 * and pixel size. The constructor keeps the paths of fonts that open; Fonts opens those again for
 * each size on first request, and Glyph walks them in order. Ascent and LineHeight ask the first
 * font alone, so glyphs from a later font sit on the same line metrics. Neither cache evicts, so a
 * returned bitmap pointer holds until the provider is destroyed.
 */
#include "platform/backend/ttf_glyph_provider.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace vn {

std::vector<std::string> TtfGlyphProvider::DefaultFontFiles() {
  // The game's own fonts, never the machine's: text looks the same everywhere. Latin first, so the CJK
  // font only fills in what Noto Sans lacks.
  const std::string fonts = Settings::DataPath() + "/Resources/Fonts/";
  std::vector<std::string> files;
  for (const char* name : {"NotoSans-Bold.ttf", "NotoSansCJKsc-Texts-Bold.otf"}) files.push_back(fonts + name);
  return files;
}

TtfGlyphProvider::TtfGlyphProvider(std::vector<std::string> fontFiles) {
  if (fontFiles.empty()) fontFiles = DefaultFontFiles();
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  // Pairs the destructor's TTF_Quit with a successful TTF_Init.
  ttfStarted_ = true;
  for (auto& f : fontFiles) {
    // A trial at an arbitrary size, closed again; a file that fails is left out and the others
    // still count.
    TTF_Font* probe = TTF_OpenFont(f.c_str(), 16);
    if (!probe) {
      Log::Warning("Text: cannot open font " + f + ": " + TTF_GetError());
      continue;
    }
    TTF_CloseFont(probe);
    files_.push_back(std::move(f));
  }
  if (files_.empty()) Log::Error("Text: no font could be opened; the game's fonts belong under " + Settings::DataPath() + "/Resources/Fonts");
}

TtfGlyphProvider::~TtfGlyphProvider() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [size, fonts] : fonts_)
    for (TTF_Font* f : fonts)
      if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

// A failed open is stored as null, so it is not retried. The reference stays valid while other
// sizes are added, because map nodes do not move.
const std::vector<TTF_Font*>& TtfGlyphProvider::Fonts(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  std::vector<TTF_Font*> opened;
  for (const auto& f : files_) opened.push_back(TTF_OpenFont(f.c_str(), pixelSize));
  return fonts_.emplace(pixelSize, std::move(opened)).first->second;
}

const GlyphBitmap* TtfGlyphProvider::Glyph(char32_t codePoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Size in the high half, code point in the low: size 24 with 'A' (0x41) gives 0x1800000041.
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
  auto cached = glyphs_.find(key);
  if (cached != glyphs_.end()) return cached->second.get();

  std::unique_ptr<GlyphBitmap> glyph;
  for (TTF_Font* font : Fonts(pixelSize)) {
    if (!font || !TTF_GlyphIsProvided32(font, codePoint)) continue;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    // Created before rendering, so a blank or failed rendering still keeps its advance, with no
    // coverage.
    glyph = std::make_unique<GlyphBitmap>();
    glyph->advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba) {
      // The surface is one line high with the baseline at the font's ascent; keep only the inked part.
      int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
      SDL_LockSurface(rgba);
      auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
      for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
          if (alpha(x, y)) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
          }
      // x1 is still -1 when no pixel has alpha, as for a space.
      if (x1 >= 0) {
        glyph->width = x1 - x0 + 1;
        glyph->height = y1 - y0 + 1;
        // With a negative minx the surface starts that far left of the pen: minx -2 and first
        // inked column 0 give -2.
        glyph->left = std::min(0, minx) + x0;
        // Rows from baseline up to the first inked row: ascent 20 and y0 6 give 14.
        glyph->top = TTF_FontAscent(font) - y0;
        glyph->coverage.resize(static_cast<size_t>(glyph->width) * glyph->height);
        for (int y = 0; y < glyph->height; ++y)
          for (int x = 0; x < glyph->width; ++x) glyph->coverage[static_cast<size_t>(y) * glyph->width + x] = alpha(x0 + x, y0 + y);
      }
      SDL_UnlockSurface(rgba);
      SDL_FreeSurface(rgba);
    }
    if (rendered) SDL_FreeSurface(rendered);
    break;
  }
  const GlyphBitmap* out = glyph.get();
  // A miss is stored too, as null, so the fonts are not searched again.
  glyphs_.emplace(key, std::move(glyph));
  return out;
}

float TtfGlyphProvider::Ascent(int pixelSize) {
  const auto& fonts = Fonts(std::clamp(pixelSize, 1, 512));
  // Without a usable first font a size of 20 gives 16.
  return !fonts.empty() && fonts.front() ? static_cast<float>(TTF_FontAscent(fonts.front())) : 0.8f * pixelSize;
}

float TtfGlyphProvider::LineHeight(int pixelSize) {
  const auto& fonts = Fonts(std::clamp(pixelSize, 1, 512));
  return !fonts.empty() && fonts.front() ? static_cast<float>(TTF_FontLineSkip(fonts.front())) : 1.2f * pixelSize;
}

}  // namespace vn
