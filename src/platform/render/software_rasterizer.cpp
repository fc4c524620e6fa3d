#include "platform/render/software_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/glyph_provider.h"
#include "platform/render/text_layout.h"
#include "platform/render/texture.h"

namespace vn {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float PixelScale(const Affine2& m) { return std::sqrt(std::fabs(m.Determinant())); }

// Distance from p to the segment ab.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.Dot(ab);
  float t = len2 > 1e-12f ? Clamp01(ap.Dot(ab) / len2) : 0.0f;
  return (ap - ab * t).Length();
}

// Bilinear sample with premultiplied filtering, clamped to the texels inside `uv` so atlas neighbours never bleed.
Color Sample(const Texture& tex, const Rect& uv, float u, float v) {
  const int w = tex.width(), h = tex.height();
  float minX = std::floor(uv.x * w), maxX = std::ceil(uv.xMax() * w) - 1;
  float minY = std::floor(uv.y * h), maxY = std::ceil(uv.yMax() * h) - 1;
  minX = std::max(minX, 0.0f);
  minY = std::max(minY, 0.0f);
  maxX = std::clamp(maxX, minX, static_cast<float>(w - 1));
  maxY = std::clamp(maxY, minY, static_cast<float>(h - 1));
  float x = std::clamp(u * w - 0.5f, minX, maxX);
  float y = std::clamp(v * h - 0.5f, minY, maxY);
  int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  int x1 = std::min(x0 + 1, static_cast<int>(maxX)), y1 = std::min(y0 + 1, static_cast<int>(maxY));
  float fx = x - x0, fy = y - y0;
  float acc[4] = {0, 0, 0, 0};
  auto add = [&](int px, int py, float weight) {
    const uint8_t* p = tex.Row(py) + px * 4;
    float a = p[3] / 255.0f * weight;
    acc[0] += p[0] / 255.0f * a;
    acc[1] += p[1] / 255.0f * a;
    acc[2] += p[2] / 255.0f * a;
    acc[3] += a;
  };
  add(x0, y0, (1 - fx) * (1 - fy));
  add(x1, y0, fx * (1 - fy));
  add(x0, y1, (1 - fx) * fy);
  add(x1, y1, fx * fy);
  if (acc[3] <= 1e-6f) return Color::Clear();
  return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

}  // namespace

void SoftwareRasterizer::Render(const DrawList& list, Texture& target) {
  if (target.width() != list.width || target.height() != list.height) target = Texture(list.width, list.height, target.name);
  target.Fill(list.clearColor);
  target_ = &target;
  width_ = target.width();
  height_ = target.height();
  worldToScreen_ = list.worldToScreen;
  clips_.clear();
  for (const DrawCommand& cmd : list.commands) {
    const Affine2& m = SpaceToPixels(cmd.space);
    std::visit(
        [&](const auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, DrawQuad>) DrawQuadCmd(shape, m);
          else if constexpr (std::is_same_v<T, DrawPolyline>) DrawPolylineCmd(list, shape, m);
          else if constexpr (std::is_same_v<T, DrawRect>) DrawRectCmd(shape, m);
          else if constexpr (std::is_same_v<T, DrawCircle>) DrawCircleCmd(shape, m);
          else if constexpr (std::is_same_v<T, DrawText>) DrawTextCmd(shape, m);
          else if constexpr (std::is_same_v<T, DrawPushClip>) PushClipCmd(shape.rect, m);
          else if (!clips_.empty()) clips_.pop_back();  // an unmatched pop is ignored
        },
        cmd.shape);
  }
  target_ = nullptr;
}

SoftwareRasterizer::PixelRect SoftwareRasterizer::Bounds(float x0, float y0, float x1, float y1) const {
  PixelRect clip = Clip();
  auto lo = [](float v) { return std::isfinite(v) ? static_cast<int>(std::max(-1e6f, std::floor(v))) : 0; };
  auto hi = [](float v) { return std::isfinite(v) ? static_cast<int>(std::min(1e6f, std::ceil(v))) : 0; };
  PixelRect r{lo(x0), lo(y0), hi(x1), hi(y1)};
  r.x0 = std::max(r.x0, clip.x0);
  r.y0 = std::max(r.y0, clip.y0);
  r.x1 = std::min(r.x1, clip.x1);
  r.y1 = std::min(r.y1, clip.y1);
  return r;
}

void SoftwareRasterizer::Blend(int x, int y, Color c, float coverage) {
  float sa = c.a * coverage;
  if (sa <= 0) return;
  uint8_t* p = target_->Row(y) + x * 4;
  float da = p[3] / 255.0f;
  float outA = sa + da * (1 - sa);
  if (outA <= 0) return;
  float k = da * (1 - sa);
  auto ch = [&](float s, uint8_t d) {
    float v = (s * sa + d / 255.0f * k) / outA;
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
  };
  p[0] = ch(c.r, p[0]);
  p[1] = ch(c.g, p[1]);
  p[2] = ch(c.b, p[2]);
  p[3] = static_cast<uint8_t>(Clamp01(outA) * 255.0f + 0.5f);
}

void SoftwareRasterizer::DrawQuadCmd(const DrawQuad& q, const Affine2& m) {
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = m.Apply(q.corners[i]);
  // Local coordinates (s right, t down) of the four corners.
  static constexpr Vec2 ST[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Texture* tex = q.texture && q.texture->IsValid() ? q.texture.get() : nullptr;

  // Two triangles sharing the diagonal 0-2; only the outer edges are anti-aliased, so the diagonal leaves no seam.
  auto triangle = [&](int i0, int i1, int i2, bool aa01, bool aa12, bool aa20) {
    Vec2 a = p[i0], b = p[i1], c = p[i2];
    float area = Cross(b - a, c - a);
    if (std::fabs(area) < 1e-6f) return;
    float lenBC = (c - b).Length(), lenCA = (a - c).Length(), lenAB = (b - a).Length();
    PixelRect r = Bounds(std::min({a.x, b.x, c.x}) - 1, std::min({a.y, b.y, c.y}) - 1,
                         std::max({a.x, b.x, c.x}) + 1, std::max({a.y, b.y, c.y}) + 1);
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) {
        Vec2 pt{x + 0.5f, y + 0.5f};
        float w0 = Cross(c - b, pt - b) / area;  // weight of a, zero on edge bc
        float w1 = Cross(a - c, pt - c) / area;
        float w2 = Cross(b - a, pt - a) / area;
        // Signed pixel distances to the edges opposite each vertex (positive inside).
        float d0 = w0 * std::fabs(area) / lenBC, d1 = w1 * std::fabs(area) / lenCA, d2 = w2 * std::fabs(area) / lenAB;
        auto edge = [](float d, bool aa) { return aa ? Clamp01(d + 0.5f) : (d >= 0 ? 1.0f : 0.0f); };
        float cov = std::min({edge(d0, aa12), edge(d1, aa20), edge(d2, aa01)});
        if (cov <= 0) continue;
        Vec2 st = ST[i0] * w0 + ST[i1] * w1 + ST[i2] * w2;
        st.x = Clamp01(st.x);
        st.y = Clamp01(st.y);
        if (q.flipX) st.x = 1 - st.x;
        if (q.flipY) st.y = 1 - st.y;
        Color col = q.tint;
        if (tex) col = Sample(*tex, q.uv, q.uv.x + st.x * q.uv.width, q.uv.y + st.y * q.uv.height) * q.tint;
        Blend(x, y, col, cov);
      }
    }
  };
  triangle(0, 1, 2, true, true, false);
  triangle(0, 2, 3, false, true, true);
}

void SoftwareRasterizer::DrawPolylineCmd(const DrawList& list, const DrawPolyline& line, const Affine2& m) {
  auto pts = list.Points(line);
  if (pts.empty() || !(line.width > 0)) return;
  float hw = line.width * PixelScale(m) * 0.5f;
  Color color = line.color;
  if (hw < 0.5f) {  // thinner than a pixel: draw a hairline faded by its width
    color.a *= hw * 2;
    hw = 0.5f;
  }
  std::vector<Vec2> px(pts.size());
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (size_t i = 0; i < pts.size(); ++i) {
    px[i] = m.Apply(pts[i]);
    minX = std::min(minX, px[i].x);
    minY = std::min(minY, px[i].y);
    maxX = std::max(maxX, px[i].x);
    maxY = std::max(maxY, px[i].y);
  }
  float pad = hw + 1;
  PixelRect box = Bounds(minX - pad, minY - pad, maxX + pad, maxY + pad);
  if (box.Empty()) return;
  const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  coverage_.assign(static_cast<size_t>(bw) * bh, 0.0f);

  // Union of round-capped segments: keep the largest coverage per pixel, so joins are round and
  // overlapping segments do not darken.
  auto segment = [&](Vec2 a, Vec2 b) {
    PixelRect r = Bounds(std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
                         std::max(a.y, b.y) + pad);
    for (int y = r.y0; y < r.y1; ++y) {
      float* row = &coverage_[static_cast<size_t>(y - box.y0) * bw - box.x0];
      for (int x = r.x0; x < r.x1; ++x) {
        float d = SegmentDistance({x + 0.5f, y + 0.5f}, a, b);
        float cov = line.antiAliased ? Clamp01(hw - d + 0.5f) : (d <= hw ? 1.0f : 0.0f);
        if (cov > row[x]) row[x] = cov;
      }
    }
  };
  if (px.size() == 1) segment(px[0], px[0]);
  for (size_t i = 1; i < px.size(); ++i) segment(px[i - 1], px[i]);
  if (line.closed && px.size() > 2) segment(px.back(), px.front());

  for (int y = box.y0; y < box.y1; ++y) {
    const float* row = &coverage_[static_cast<size_t>(y - box.y0) * bw];
    for (int x = box.x0; x < box.x1; ++x)
      if (row[x - box.x0] > 0) Blend(x, y, color, row[x - box.x0]);
  }
}

void SoftwareRasterizer::DrawRectCmd(const DrawRect& rc, const Affine2& m) {
  Vec2 a = m.Apply({rc.rect.x, rc.rect.y}), b = m.Apply({rc.rect.xMax(), rc.rect.yMax()});
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  Vec2 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  float radius = std::clamp(rc.cornerRadius * PixelScale(m), 0.0f, std::min(half.x, half.y));
  PixelRect r = Bounds(lo.x - 1, lo.y - 1, hi.x + 1, hi.y + 1);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      Vec2 q{std::fabs(x + 0.5f - center.x) - (half.x - radius), std::fabs(y + 0.5f - center.y) - (half.y - radius)};
      float outside = Vec2{std::max(q.x, 0.0f), std::max(q.y, 0.0f)}.Length();
      float d = outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
      float cov = Clamp01(0.5f - d);
      if (cov > 0) Blend(x, y, rc.color, cov);
    }
  }
}

void SoftwareRasterizer::DrawCircleCmd(const DrawCircle& c, const Affine2& m) {
  float scale = PixelScale(m);
  Vec2 center = m.Apply(c.center);
  float radius = c.radius * scale, stroke = c.strokeWidth * scale;
  if (!(radius > 0)) return;
  PixelRect r = Bounds(center.x - radius - 1, center.y - radius - 1, center.x + radius + 1, center.y + radius + 1);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      float dist = Vec2{x + 0.5f - center.x, y + 0.5f - center.y}.Length();
      float cov = stroke > 0 ? Clamp01(stroke * 0.5f - std::fabs(dist - (radius - stroke * 0.5f)) + 0.5f)
                             : Clamp01(radius - dist + 0.5f);
      if (cov > 0) Blend(x, y, c.color, cov);
    }
  }
}

void SoftwareRasterizer::DrawTextCmd(const DrawText& t, const Affine2& m) {
  IGlyphProvider* provider = glyphs_ ? glyphs_ : IGlyphProvider::Current();
  if (!provider || t.text.empty()) return;
  float scale = PixelScale(m);
  Vec2 a = m.Apply({t.box.x, t.box.y}), b = m.Apply({t.box.xMax(), t.box.yMax()});
  Vec2 topLeft{std::min(a.x, b.x), std::min(a.y, b.y)};
  Vec2 size{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  float fontPx = t.fontSize * scale;
  if (!(fontPx >= 1)) return;
  int px = static_cast<int>(std::lround(fontPx));
  TextLayout layout = TextLayout::Build(t.text, fontPx, provider, t.wrap ? size.x : 0, t.align, t.vAlign, size);
  PixelRect clip = Clip();
  for (const auto& g : layout.glyphs) {
    const GlyphBitmap* bmp = provider->Glyph(g.codePoint, px);
    if (!bmp || bmp->coverage.empty()) continue;
    int ox = static_cast<int>(std::lround(topLeft.x + g.pen.x)) + bmp->left;
    int oy = static_cast<int>(std::lround(topLeft.y + g.pen.y)) - bmp->top;
    for (int gy = 0; gy < bmp->height; ++gy) {
      int y = oy + gy;
      if (y < clip.y0 || y >= clip.y1) continue;
      for (int gx = 0; gx < bmp->width; ++gx) {
        int x = ox + gx;
        if (x < clip.x0 || x >= clip.x1) continue;
        uint8_t cov = bmp->coverage[static_cast<size_t>(gy) * bmp->width + gx];
        if (cov) Blend(x, y, t.color, cov / 255.0f);
      }
    }
  }
}

void SoftwareRasterizer::PushClipCmd(const Rect& rect, const Affine2& m) {
  Vec2 a = m.Apply({rect.x, rect.y}), b = m.Apply({rect.xMax(), rect.yMax()});
  PixelRect clip = Clip();
  // Pixels whose centres fall inside the rectangle are kept.
  PixelRect r{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
              static_cast<int>(std::lround(std::max(a.x, b.x))), static_cast<int>(std::lround(std::max(a.y, b.y)))};
  r.x0 = std::max(r.x0, clip.x0);
  r.y0 = std::max(r.y0, clip.y0);
  r.x1 = std::max(r.x0, std::min(r.x1, clip.x1));
  r.y1 = std::max(r.y0, std::min(r.y1, clip.y1));
  clips_.push_back(r);
}

}  // namespace vn
