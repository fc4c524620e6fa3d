/*
 * Paints level drawings into a float RGB buffer and saves it as a PNG. Draw maps world positions
 * into a pixel rectangle and paints in layers, later ones covering earlier ones: lines, beats,
 * auto starts, markers, then labels. The shape methods work out how much of each pixel they cover
 * and pass that to Blend, which mixes the colour in and drops pixels outside the image. Clipping
 * is to the image, not to Draw's rectangle. Save only reads the buffer, so several drawings can
 * share one picture before it is written.
 */
#include "levels/level_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace levels {

namespace {

// 3 x 5 glyphs, rows top to bottom, 3 bits each (left bit first).
struct Glyph {
  char c;
  uint8_t rows[5];
};
// Text falls back to the entry at index 15, the question mark, so new glyphs belong after it
// unless that index changes too.
const Glyph GLYPHS[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {':', {0, 2, 0, 2, 0}},
    {'L', {4, 4, 4, 4, 7}}, {'s', {0, 7, 4, 1, 7}}, {'-', {0, 0, 7, 0, 0}}, {'?', {7, 1, 2, 0, 2}},
    {'x', {0, 5, 2, 5, 0}}, {'b', {4, 4, 7, 5, 7}}, {' ', {0, 0, 0, 0, 0}},
};

const vn::Color BACKGROUND{0.06f, 0.07f, 0.11f, 1};
const vn::Color LINE{0.62f, 0.68f, 0.86f, 1};
const vn::Color SPIN{0.98f, 0.72f, 0.30f, 1};
const vn::Color MARKER{0.35f, 0.85f, 0.95f, 1};
const vn::Color AUTO{0.93f, 0.35f, 0.35f, 1};
const vn::Color BEAT{0.55f, 0.95f, 0.55f, 1};
const vn::Color TEXT{0.92f, 0.92f, 0.96f, 1};
const vn::Color DIM{0.45f, 0.48f, 0.58f, 1};

// The play area drawn: a little beyond the generator's box.
constexpr float VIEW_HALF_W = 3.4f, VIEW_HALF_H = 4.5f;

}  // namespace

// Sizes below 1 are raised to 1. The buffer is sized from width_ and height_, so the class must
// declare both before rgb_: members are initialised in declaration order.
LevelPicture::LevelPicture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rgb_(static_cast<size_t>(width_) * height_ * 3) {
  for (size_t i = 0; i < rgb_.size(); i += 3) {
    rgb_[i] = BACKGROUND.r;
    rgb_[i + 1] = BACKGROUND.g;
    rgb_[i + 2] = BACKGROUND.b;
  }
}

// Outside the image this returns a default-constructed colour; inside, alpha is 1 because the
// buffer stores none.
vn::Color LevelPicture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
  return {rgb_[i], rgb_[i + 1], rgb_[i + 2], 1};
}

// Moves the pixel towards c by coverage times alpha: with both at 0.5 the step is 0.25, so a
// channel at 0.2 heading for 1.0 becomes 0.4. The bounds test lets shapes run over the image edge
// without clipping themselves.
void LevelPicture::Blend(int x, int y, vn::Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(coverage * c.a, 0.0f, 1.0f);
  if (a <= 0) return;
  float* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  p[0] += (c.r - p[0]) * a;
  p[1] += (c.g - p[1]) * a;
  p[2] += (c.b - p[2]) * a;
}

// Edges may fall inside a pixel, which then gets the overlapping fraction: from x 1.25 to 3.5,
// pixels 1, 2 and 3 get 0.75, 1 and 0.5.
void LevelPicture::FillRect(float x0, float y0, float x1, float y1, vn::Color c) {
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
      const float cx = std::clamp(std::min(x + 1.0f, x1) - std::max(static_cast<float>(x), x0), 0.0f, 1.0f);
      const float cy = std::clamp(std::min(y + 1.0f, y1) - std::max(static_cast<float>(y), y0), 0.0f, 1.0f);
      Blend(x, y, c, cx * cy);
    }
}

// Gathers the highest coverage of any segment per pixel first and blends once at the end. Blending
// segment by segment would paint the joints twice and show them as darker or brighter spots along
// soft edges.
void LevelPicture::Polyline(const std::vector<vn::Vec2>& points, bool closed, float width, vn::Color c) {
  if (points.empty()) return;
  const float r = width / 2;
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (vn::Vec2 p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The extra pixel beyond the half width leaves room for the soft edge; clamping to the image
  // keeps the coverage buffer small for lines partly outside.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX - r - 1))), x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX + r + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY - r - 1))), y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY + r + 1)));
  if (x1 < x0 || y1 < y0) return;
  const int w = x1 - x0 + 1;
  std::vector<float> cover(static_cast<size_t>(w) * (y1 - y0 + 1), 0.0f);
  const size_t n = points.size();
  const size_t segments = closed ? n : n - 1;
  // A single open point has no segments, yet the loop runs once with a equal to b and draws a dot.
  for (size_t k = 0; k < std::max<size_t>(segments, 1); ++k) {
    const vn::Vec2 a = points[k % n], b = points[(k + 1) % n];
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
    const int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
    const int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
    const int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
    for (int y = sy0; y <= sy1; ++y)
      for (int x = sx0; x <= sx1; ++x) {
        // Distances are taken from the pixel's centre, hence the 0.5.
        const float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
        const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = std::hypot(px - t * dx, py - t * dy);
        float& cell = cover[static_cast<size_t>(y - y0) * w + (x - x0)];
        // The edge fades over one pixel: with r 1, coverage is 1 up to distance 0.5, 0.5 at
        // distance 1 and 0 from 1.5.
        cell = std::max(cell, std::clamp(r + 0.5f - d, 0.0f, 1.0f));
      }
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Blend(x, y, c, cover[static_cast<size_t>(y - y0) * w + (x - x0)]);
}

// Uses the same one-pixel fade as Polyline: radius 3 is solid to 2.5 from the centre and gone at
// 3.5.
void LevelPicture::Disc(vn::Vec2 centre, float radius, vn::Color c) {
  for (int y = static_cast<int>(centre.y - radius - 1); y <= static_cast<int>(centre.y + radius + 1); ++y)
    for (int x = static_cast<int>(centre.x - radius - 1); x <= static_cast<int>(centre.x + radius + 1); ++x) {
      const float d = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y);
      Blend(x, y, c, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
    }
}

void LevelPicture::Ring(vn::Vec2 centre, float radius, float width, vn::Color c) {
  for (int y = static_cast<int>(centre.y - radius - width - 1); y <= static_cast<int>(centre.y + radius + width + 1); ++y)
    for (int x = static_cast<int>(centre.x - radius - width - 1); x <= static_cast<int>(centre.x + radius + width + 1); ++x) {
      // Distance to the circle itself, so the band reaches width / 2 to either side of radius.
      const float d = std::abs(std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) - radius);
      Blend(x, y, c, std::clamp(width / 2 + 0.5f - d, 0.0f, 1.0f));
    }
}

// Here at is the top left corner and size the height of five rows. A character takes three columns
// plus a blank one: size 10 gives cells of 2 and a step of 8, so two characters return 16. Callers
// use the returned width to place what follows.
float LevelPicture::Text(vn::Vec2 at, const std::string& text, float size, vn::Color c) {
  const float cell = size / 5;
  float x = at.x;
  for (char ch : text) {
    const Glyph* g = nullptr;
    for (const Glyph& candidate : GLYPHS)
      if (candidate.c == ch) g = &candidate;
    if (!g) g = &GLYPHS[15];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (g->rows[row] & (4 >> col)) FillRect(x + col * cell, at.y + row * cell, x + (col + 1) * cell, at.y + (row + 1) * cell, c);
    x += 4 * cell;
  }
  return x - at.x;
}

void LevelPicture::Draw(const LevelDrawing& level, int rx, int ry, int rw, int rh, bool labels) {
  // The smaller ratio fits the whole view without stretching it: a 340 by 900 rectangle gives
  // min(50, 100) = 50 pixels per unit.
  const float scale = std::min(rw / (2 * VIEW_HALF_W), rh / (2 * VIEW_HALF_H));
  const vn::Vec2 origin{rx + rw / 2.0f, ry + rh / 2.0f};
  // World y points up and pixel y down, so y is subtracted.
  auto px = [&](vn::Vec2 p) { return vn::Vec2{origin.x + p.x * scale, origin.y - p.y * scale}; };
  // The lower limits on sizes keep lines and beats visible in small thumbnails.
  const float lineWidth = std::max(1.2f, scale * 0.06f);
  const float beat = std::max(1.5f, scale * 0.25f);
  const auto& lines = level.geometry.lines;
  auto spins = [&](int number) {
    return std::find(level.spinningLines.begin(), level.spinningLines.end(), number) != level.spinningLines.end();
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    const bool spinning = spins(static_cast<int>(i) + 1);
    // A faint circle through the line's farthest point shows how far it sweeps as it spins; drawn
    // first, it stays beneath the line.
    if (spinning) Ring(px(l.pivot), l.reach * scale, std::max(1.0f, lineWidth * 0.5f), vn::Color{SPIN.r, SPIN.g, SPIN.b, 0.25f});
    std::vector<vn::Vec2> points;
    for (vn::Vec2 p : l.points) points.push_back(px(p));
    Polyline(points, l.closed, lineWidth, spinning ? SPIN : LINE);
  }
  // Where the beats stood at each release (the last is drawn brightest), and at the win.
  const size_t autos = level.autoLines.size();
  // Within each list the auto beats must come first, as the index alone picks the colour. With two
  // releases fade is 0.5 then 0.75, giving alpha 0.3 and 0.45.
  for (size_t t = 0; t < level.atTaps.size(); ++t) {
    const float fade = 0.25f + 0.5f * static_cast<float>(t + 1) / static_cast<float>(level.atTaps.size());
    for (size_t b = 0; b < level.atTaps[t].size(); ++b) {
      vn::Color c = b < autos ? AUTO : BEAT;
      c.a = fade * 0.6f;
      Disc(px(level.atTaps[t][b]), beat * 0.45f, c);
    }
  }
  for (size_t b = 0; b < level.atEnd.size(); ++b) Disc(px(level.atEnd[b]), beat, b < autos ? AUTO : BEAT);
  // Auto beats where they start.
  for (int32_t a : level.autoLines)
    if (a >= 1 && a <= static_cast<int>(lines.size())) Ring(px(lines[static_cast<size_t>(a - 1)].start), beat, std::max(1.0f, beat * 0.35f), AUTO);
  // Markers, numbered with the turns that release on them.
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line used by turns 1 and 4 is labelled 1:4; the separator has to be a character GLYPHS
    // contains.
    std::string turnsHere;
    for (size_t k = 0; k < level.turns.size(); ++k)
      if (std::find(level.turns[k].begin(), level.turns[k].end(), static_cast<int32_t>(i + 1)) != level.turns[k].end())
        turnsHere += (turnsHere.empty() ? "" : ":") + std::to_string(k + 1);
    // Marker i belongs to line i; a line without a marker uses its beat start instead.
    const vn::Vec2 at = i < level.geometry.markers.size() ? level.geometry.markers[i] : lines[i].start;
    Ring(px(at), beat * 1.25f, std::max(1.0f, beat * 0.3f), turnsHere.empty() ? DIM : MARKER);
    if (labels && !turnsHere.empty()) {
      // Beside the marker, on whichever side has room.
      const float size = std::max(5.0f, beat * 1.6f);
      // 0.8 of the size is Text's step of four cells, each a fifth of it, so this is the exact
      // width and the label can be moved left before it is drawn.
      const float wide = turnsHere.size() * size * 0.8f;
      vn::Vec2 p = px(at) + vn::Vec2{beat * 1.6f, -beat * 1.6f};
      if (p.x + wide > rx + rw) p.x = px(at).x - beat * 1.6f - wide;
      Text(p, turnsHere, size, MARKER);
    }
  }
  if (labels) {
    const float size = std::max(7.0f, rh / 40.0f);
    float x = Text({rx + size * 0.5f, ry + size * 0.5f}, "L" + std::to_string(level.id), size, TEXT);
    char buf[32];
    std::snprintf(buf, sizeof buf, "  %.1f", level.difficulty);
    Text({rx + size * 0.5f + x, ry + size * 0.5f}, level.solved ? std::string(buf) : std::string("  ?"), size, level.solved ? DIM : AUTO);
    if (!level.pauses.empty()) {
      std::string row;
      for (size_t k = 0; k < level.pauses.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%s%.2f", k ? " " : "", static_cast<double>(level.pauses[k]));
        row += buf;
      }
      // The pauses run along the bottom edge in smaller type, so a long row takes less width.
      const float small = std::max(5.0f, size * 0.6f);
      Text({rx + small * 0.5f, ry + rh - small * 1.6f}, row, small, DIM);
    }
  }
}

bool LevelPicture::Save(const std::string& file, std::string* error) const {
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0, j = 0; i < rgb_.size(); i += 3, j += 4) {
    // Clamping before scaling keeps the value within a byte; 0.5 becomes 127.5 and rounds to 128.
    for (int k = 0; k < 3; ++k) rgba[j + k] = static_cast<uint8_t>(std::lround(std::clamp(rgb_[i + k], 0.0f, 1.0f) * 255));
    rgba[j + 3] = 255;
  }
  return vn::Texture(width_, height_, std::move(rgba)).SavePng(file, error);
}

}  // namespace levels
