#pragma once
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/texture_residency.h"

namespace vn {

class IGlyphProvider;
class Texture;

/// Draws a DrawList into an RGBA8 image on the CPU: anti-aliased thick polylines with round joins,
/// textured tinted quads (bilinear), rounded rects, circles, text and clip rects. The window and the
/// offscreen backends both use it, so a screenshot shows exactly what the window shows.
///
/// Large targets are cut into horizontal bands drawn on worker threads; every pixel is computed the same way
/// whatever the number of threads, so the picture does not depend on it. Text glyphs are fetched on the
/// calling thread first (glyph providers need not be thread-safe).
class SoftwareRasterizer {
 public:
  /// Text uses `glyphs` (null: no text is drawn). `threads` 0 picks from the machine.
  explicit SoftwareRasterizer(IGlyphProvider* glyphs = nullptr, int threads = 0);
  ~SoftwareRasterizer();
  SoftwareRasterizer(const SoftwareRasterizer&) = delete;
  SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

  /// Resizes `target` to the list's size, clears it to the list's clear colour and draws every command.
  /// Each call is a frame for the pictures' residency.
  void Render(const DrawList& list, Texture& target);
  IGlyphProvider* glyphs() const { return glyphs_; }
  const TextureResidency& Residency() const { return residency_; }

 private:
  struct Band;
  struct Pool;
  struct PreparedText;
  void PrepareTexts(const DrawList& list);
  void DrawBands(const DrawList& list, Texture& target);

  IGlyphProvider* glyphs_;
  int threads_;
  std::vector<PreparedText> texts_;  // one per text command, in list order
  std::vector<std::unique_ptr<Band>> bands_;
  std::unique_ptr<Pool> pool_;
  TextureResidency residency_;
};

}  // namespace vn
