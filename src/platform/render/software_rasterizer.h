#pragma once
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/rect.h"

namespace vn {

class IGlyphProvider;
class Texture;

/// Draws a DrawList into an RGBA8 image on the CPU: anti-aliased thick polylines with round joins,
/// textured tinted quads (bilinear), rounded rects, circles, text and clip rects. The window and the
/// offscreen backends both use it, so a screenshot shows exactly what the window shows.
class SoftwareRasterizer {
 public:
  /// Text uses `glyphs`, or IGlyphProvider::Current() when null.
  explicit SoftwareRasterizer(IGlyphProvider* glyphs = nullptr) : glyphs_(glyphs) {}

  /// Resizes `target` to the list's size, clears it to the list's clear colour and draws every command.
  void Render(const DrawList& list, Texture& target);

 private:
  struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
  };
  PixelRect Clip() const { return clips_.empty() ? PixelRect{0, 0, width_, height_} : clips_.back(); }
  PixelRect Bounds(float x0, float y0, float x1, float y1) const;
  const Affine2& SpaceToPixels(DrawSpace space) const { return space == DrawSpace::World ? worldToScreen_ : identity_; }

  void DrawQuadCmd(const DrawQuad& q, const Affine2& m);
  void DrawPolylineCmd(const DrawList& list, const DrawPolyline& line, const Affine2& m);
  void DrawRectCmd(const DrawRect& r, const Affine2& m);
  void DrawCircleCmd(const DrawCircle& c, const Affine2& m);
  void DrawTextCmd(const DrawText& t, const Affine2& m);
  void PushClipCmd(const Rect& r, const Affine2& m);
  void Blend(int x, int y, Color c, float coverage);

  IGlyphProvider* glyphs_;
  Texture* target_ = nullptr;
  int width_ = 0, height_ = 0;
  Affine2 worldToScreen_;
  Affine2 identity_;
  std::vector<PixelRect> clips_;
  std::vector<float> coverage_;  // reused per polyline
};

}  // namespace vn
