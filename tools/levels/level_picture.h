#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_geometry.h"
#include "platform/core/math.h"

namespace levels {

/// What a picture of a level shows: its lines, markers (with the turn that first fills them), auto beats,
/// spinning lines, and from the solved game where the beats stand at each release.
struct LevelDrawing {
  int32_t id = 0;
  LevelGeometry geometry;
  std::vector<std::vector<int32_t>> turns;
  std::vector<int32_t> autoLines;
  std::vector<int32_t> spinningLines;
  std::vector<float> pauses;
  /// Beat centres just before each tap: auto beats first (autoLines order), then the player's in release order.
  std::vector<std::vector<vn::Vec2>> atTaps;
  /// Beat centres when the win was reported, in the same order.
  std::vector<vn::Vec2> atEnd;
  bool solved = false;
  double difficulty = 0;
};

/// A picture on the CPU: anti-aliased lines, discs and a small digit font, saved as PNG.
class LevelPicture {
 public:
  LevelPicture(int width, int height);

  /// Draws `level` into the rectangle (x, y, w, h) of the picture; the play area fits the rectangle.
  void Draw(const LevelDrawing& level, int x, int y, int w, int h, bool labels = true);
  /// Writes the picture atomically; false with `error` on failure.
  bool Save(const std::string& file, std::string* error) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Red, green, blue, alpha of pixel (x, y), for tests.
  vn::Color Pixel(int x, int y) const;

 private:
  void Blend(int x, int y, vn::Color c, float coverage);
  void FillRect(float x0, float y0, float x1, float y1, vn::Color c);
  /// A polyline (joined, or a loop) in one pass, so that its joints are not painted twice.
  void Polyline(const std::vector<vn::Vec2>& points, bool closed, float width, vn::Color c);
  void Disc(vn::Vec2 centre, float radius, vn::Color c);
  void Ring(vn::Vec2 centre, float radius, float width, vn::Color c);
  /// Digits (and '.', ':', 'L', 's') `size` pixels high; returns the width drawn.
  float Text(vn::Vec2 at, const std::string& text, float size, vn::Color c);

  int width_, height_;
  std::vector<float> rgb_;  // linear-ish floats, 3 per pixel, composed over an opaque background
};

}  // namespace levels
