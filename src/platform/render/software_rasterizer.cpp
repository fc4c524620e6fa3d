/*
 * Draws a DrawList into a Texture on the CPU. Render sizes and clears the target, then prepares
 * texts and pictures on the calling thread before splitting the target into horizontal bands. Each
 * Band walks the whole command list in order with its own clip stack and scratch buffer, but
 * writes only its own rows, so bands need no locks among themselves. Pool keeps helper threads
 * alive between frames. Shapes are mapped to pixels, cut to the clip, given a coverage from 0 to 1
 * at each pixel centre and passed to Blend.
 */
#include "platform/render/software_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/glyph_provider.h"
#include "platform/render/text_layout.h"
#include "platform/render/texture.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vn {

namespace {

// Twice the signed area of the triangle (0, a, b); the sign tells which way it winds.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// One length factor for a whole transform, the square root of its area factor: scaling by 2 and 8
// gives 4. Widths, radii and font sizes use it, so they stay uniform under uneven scaling and
// positive under mirroring.
float PixelScale(const Affine2& m) { return std::sqrt(std::fabs(m.Determinant())); }

// Bilinear sampling with premultiplied filtering, clamped to the texels inside the uv rect so atlas
// neighbours never bleed. Bounds are worked out once per quad.
struct Sampler {
  const Texture* tex = nullptr;
  const uint8_t* texels = nullptr;  // decoded before the bands start, so no band decodes
  size_t stride = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  int maxXi = 0, maxYi = 0;

  Sampler(const Texture& t, const Rect& uv) : tex(&t), texels(t.pixels().data()), stride(size_t(t.width()) * 4) {
    const int w = t.width(), h = t.height();
    // Texel range of the uv rect: x 0.25 and width 0.25 on a texture 64 wide give 16 to 31. The
    // maximum is held at or above the minimum, so a rect of zero width there still reads texel 16.
    minX = std::max(std::floor(uv.x * w), 0.0f);
    minY = std::max(std::floor(uv.y * h), 0.0f);
    maxX = std::clamp(std::ceil(uv.xMax() * w) - 1, minX, static_cast<float>(w - 1));
    maxY = std::clamp(std::ceil(uv.yMax() * h) - 1, minY, static_cast<float>(h - 1));
    maxXi = static_cast<int>(maxX);
    maxYi = static_cast<int>(maxY);
  }

  Color At(float u, float v) const {
    // Texel centres lie at half coordinates, hence the 0.5. With width 64, u = 0.3 gives 18.7: 0.3
    // of texel 18 and 0.7 of texel 19. Since the minimum is at least 0, the int cast below rounds
    // down.
    float x = std::clamp(u * tex->width() - 0.5f, minX, maxX);
    float y = std::clamp(v * tex->height() - 0.5f, minY, maxY);
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, maxXi), y1 = std::min(y0 + 1, maxYi);
    float fx = x - x0, fy = y - y0;
    const uint8_t* r0 = texels + y0 * stride;
    const uint8_t* r1 = texels + y1 * stride;
    const uint8_t* px[4] = {r0 + x0 * 4, r0 + x1 * 4, r1 + x0 * 4, r1 + x1 * 4};
    const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float acc[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      // Colour is weighted by alpha, so clear texels add none of their hidden colour: opaque red
      // halfway to fully clear green gives pure red at half alpha.
      float a = px[i][3] * wt[i];
      acc[0] += px[i][0] * a;
      acc[1] += px[i][1] * a;
      acc[2] += px[i][2] * a;
      acc[3] += a;
    }
    // The division below undoes the alpha weighting, so a sum near zero has to leave first.
    if (acc[3] <= 1e-3f) return Color::Clear();
    float inv = 1.0f / (acc[3] * 255.0f);
    return {acc[0] * inv, acc[1] * inv, acc[2] * inv, acc[3] / 255.0f};
  }
};

// f(x, y) = a*x + b*y + c, for edge distances and interpolated coordinates.
struct Linear {
  float a = 0, b = 0, c = 0;
  float At(float x, float y) const { return a * x + b * y + c; }
};

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The bitmap pointer comes from the glyph provider and must stay valid until the bands have
// finished.
struct PreparedGlyph {
  const GlyphBitmap* bitmap;
  int x, y;  // target pixel of the bitmap's top-left
};

// Local coordinates (s right, t down) of a quad's four corners.
constexpr Vec2 QUAD_ST[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Corners in pixels on an axis-aligned rectangle of some size: the quad may take the direct path.
bool IsAxisAligned(const Vec2 (&p)[4]) {
  // Edges 0-1 and 2-3 must be level and 1-2 and 3-0 upright, so a mirrored quad passes but one
  // turned by 90 degrees goes to the triangles. The last two tests keep FillAxisAlignedQuad from
  // dividing by a zero width or height.
  const float eps = 1e-3f;
  return std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[1].x - p[2].x) < eps && std::fabs(p[2].y - p[3].y) < eps &&
         std::fabs(p[3].x - p[0].x) < eps && std::fabs(p[1].x - p[0].x) > eps && std::fabs(p[3].y - p[0].y) > eps;
}

// One triangle of a quad set up for filling: edge distances and texture coordinates are linear in the
// pixel position. Edge k runs opposite vertex k: k=0 is v1->v2, k=1 is v2->v0, k=2 is v0->v1.
struct QuadTriangle {
  Vec2 v[3];
  // Distance to each edge in pixels, positive inside whichever way the triangle winds.
  Linear dist[3];
  bool aa[3];
  Linear s, t;

  /// False for a triangle too thin to cover anything.
  bool SetUp(const Vec2 (&p)[4], int i0, int i1, int i2, bool aa01, bool aa12, bool aa20) {
    v[0] = p[i0], v[1] = p[i1], v[2] = p[i2];
    const Vec2 st[3] = {QUAD_ST[i0], QUAD_ST[i1], QUAD_ST[i2]};
    float area = Cross(v[1] - v[0], v[2] - v[0]);
    // The negated test also rejects NaN, which corners that are not finite would bring in.
    if (!(std::fabs(area) >= 1e-6f)) return false;
    float sign = area > 0 ? 1.0f : -1.0f;
    Linear bary[3];
    // The arguments name an edge by its two ends and the array by the opposite vertex, so edge 1-2
    // lands in slot 0.
    aa[0] = aa12, aa[1] = aa20, aa[2] = aa01;
    for (int k = 0; k < 3; ++k) {
      Vec2 from = v[(k + 1) % 3], to = v[(k + 2) % 3];
      Vec2 e = to - from;
      float len = e.Length();
      if (!(len > 1e-6f)) return false;
      // Cross(e, pt - from) = -e.y*x + e.x*y + (e.y*from.x - e.x*from.y)
      Linear cr{-e.y, e.x, e.y * from.x - e.x * from.y};
      // Dividing by the edge length turns the cross product into pixels, and the sign makes the
      // inside positive. Dividing by the area instead gives the weight of vertex k: 1 at that
      // vertex and 0 along its opposite edge.
      dist[k] = {cr.a * sign / len, cr.b * sign / len, cr.c * sign / len};
      bary[k] = {cr.a / area, cr.b / area, cr.c / area};
    }
    s = {}, t = {};
    // Weighting the corners' local coordinates and adding them up gives s and t as single linear
    // functions, so a pixel needs no weights of its own.
    for (int k = 0; k < 3; ++k) {
      s.a += bary[k].a * st[k].x, s.b += bary[k].b * st[k].x, s.c += bary[k].c * st[k].x;
      t.a += bary[k].a * st[k].y, t.b += bary[k].b * st[k].y, t.c += bary[k].c * st[k].y;
    }
    return true;
  }

  /// Narrows [lo, hi] to the pixel columns of the row at `yc` where all three edges can cover.
  void NarrowSpan(float yc, float& lo, float& hi) const {
    for (int k = 0; k < 3 && lo <= hi; ++k) {
      // Pixel centres x + 0.5 where dist >= limit (some coverage).
      float limit = aa[k] ? -0.5f : 0.0f;
      // Along one row the distance is a * x + rest, so each sloping edge bounds x on one side.
      // With a = 1, rest = -10 and a smoothed edge, (-0.5 + 10) / 1 - 0.5 = 9 is the first column.
      // The 1e-4 widens the span against rounding, and Coverage drops what is too much.
      float rest = dist[k].b * yc + dist[k].c;
      if (std::fabs(dist[k].a) < 1e-9f) {
        // An edge parallel to the row admits the whole row or nothing; hi below lo marks the span
        // as empty.
        if (rest < limit) hi = lo - 1;
      } else if (dist[k].a > 0) {
        lo = std::max(lo, std::ceil((limit - rest) / dist[k].a - 0.5f - 1e-4f));
      } else {
        hi = std::min(hi, std::floor((limit - rest) / dist[k].a - 0.5f + 1e-4f));
      }
    }
  }

  /// Only the edges marked anti-aliased are smoothed, so the shared diagonal leaves no seam.
  float Coverage(float xc, float yc) const {
    float cov = 1;
    for (int k = 0; k < 3; ++k) {
      // A smoothed edge rises from 0 at half a pixel outside to 1 at half a pixel inside; an
      // unsmoothed one switches at distance 0.
      float d = dist[k].At(xc, yc);
      cov = std::min(cov, aa[k] ? Clamp01(d + 0.5f) : (d >= 0 ? 1.0f : 0.0f));
    }
    return cov;
  }
};

}  // namespace

// The placed glyphs of one text command, worked out once and read by all bands.
struct SoftwareRasterizer::PreparedText {
  std::vector<PreparedGlyph> glyphs;
};

// Drawing state of one strip, kept between frames so its buffers are reused. DrawBands sets the
// target and area before each Run, which resets the transform and the clip stack.
struct SoftwareRasterizer::Band {
  Texture* target_ = nullptr;
  PixelRect area;  // rows this band owns
  Affine2 worldToScreen_;
  Affine2 identity_;
  // Each entry is already cut to the one below it and the lowest to the band's area, so the top
  // entry alone decides.
  std::vector<PixelRect> clips_;
  std::vector<float> coverage_;  // reused per polyline

  PixelRect Clip() const { return clips_.empty() ? area : clips_.back(); }
  PixelRect Bounds(float x0, float y0, float x1, float y1) const;
  const Affine2& SpaceToPixels(DrawSpace space) const { return space == DrawSpace::World ? worldToScreen_ : identity_; }
  void Blend(int x, int y, Color c, float coverage);
  void DrawQuadCmd(const DrawQuad& q, const Affine2& m);
  // The quad's two fill paths, on its corners in pixels.
  void FillAxisAlignedQuad(const DrawQuad& q, const Vec2 (&p)[4], const std::optional<Sampler>& sampler);
  void FillQuadTriangle(const DrawQuad& q, const QuadTriangle& tri, const std::optional<Sampler>& sampler);
  void DrawPolylineCmd(const DrawList& list, const DrawPolyline& line, const Affine2& m);
  void DrawRectCmd(const DrawRect& r, const Affine2& m);
  void DrawCircleCmd(const DrawCircle& c, const Affine2& m);
  void DrawTextCmd(const PreparedText& text, Color color);
  void PushClipCmd(const Rect& r, const Affine2& m);

  void Run(const DrawList& list, const std::vector<PreparedText>& texts) {
    worldToScreen_ = list.worldToScreen;
    clips_.clear();
    // Counts only text commands, in the order PrepareTexts stored them.
    size_t textIndex = 0;
    for (const DrawCommand& cmd : list.commands) {
      const Affine2& m = SpaceToPixels(cmd.space);
      std::visit(
          [&](const auto& shape) {
            using T = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<T, DrawQuad>) DrawQuadCmd(shape, m);
            else if constexpr (std::is_same_v<T, DrawPolyline>) DrawPolylineCmd(list, shape, m);
            else if constexpr (std::is_same_v<T, DrawRect>) DrawRectCmd(shape, m);
            else if constexpr (std::is_same_v<T, DrawCircle>) DrawCircleCmd(shape, m);
            else if constexpr (std::is_same_v<T, DrawText>) DrawTextCmd(texts[textIndex++], shape.color);
            else if constexpr (std::is_same_v<T, DrawPushClip>) PushClipCmd(shape.rect, m);
            else if (!clips_.empty()) clips_.pop_back();  // an unmatched pop is ignored
          },
          cmd.shape);
    }
  }
};

// Persistent helpers for the bands; the calling thread draws one band itself.
struct SoftwareRasterizer::Pool {
  // Threads start in the constructor body, when the mutex and counters declared after the workers
  // already exist.
  explicit Pool(int helpers) {
    for (int i = 0; i < helpers; ++i) workers.emplace_back([this] { Loop(); });
  }
  ~Pool() {
    {
      // Set under the lock, so a helper cannot test the flag, miss the notification and sleep on
      // while join waits for it.
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& w : workers) w.join();
  }
  /// Runs job(0..count-1), job 0 on the caller; returns when all are done.
  void Run(int count, const std::function<void(int)>& fn) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // A pointer to the caller's function is enough, because Run does not return before pending
      // reaches 0.
      job = &fn;
      // Index 0 belongs to the caller, so helpers start at 1: with 4 bands, 3 are pending.
      next = 1;
      total = count;
      pending = count - 1;
      ++generation;
    }
    wake.notify_all();
    fn(0);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return pending == 0; });
    job = nullptr;
  }

 private:
  void Loop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      // The generation tells a new batch from one this helper has already worked on. A helper that
      // wakes after all indices are taken finds next equal to total and goes back to waiting.
      wake.wait(lock, [&] { return stopping || (generation != seen && next < total); });
      if (stopping) return;
      while (next < total) {
        int index = next++;
        const std::function<void(int)>* fn = job;
        // The index and job are taken under the lock, which is released while drawing so other
        // helpers can take theirs.
        lock.unlock();
        (*fn)(index);
        lock.lock();
        // Counts finished jobs, not taken ones, so the caller wakes only when the last band is
        // drawn.
        if (--pending == 0) done.notify_all();
      }
      seen = generation;
    }
  }

  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable wake, done;
  const std::function<void(int)>* job = nullptr;
  int next = 0, total = 0, pending = 0;
  uint64_t generation = 0;
  bool stopping = false;
};

SoftwareRasterizer::SoftwareRasterizer(IGlyphProvider* glyphs, int threads) : glyphs_(glyphs) {
  // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of 1. The
  // limit of 8 applies only to this automatic choice, not to a count passed in.
  if (threads <= 0) threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  threads_ = threads;
}

// Defined after Pool and Band because deleting them through unique_ptr needs the complete types.
SoftwareRasterizer::~SoftwareRasterizer() = default;

// Lays out the texts once per frame on the calling thread, so the bands never call the glyph
// provider.
void SoftwareRasterizer::PrepareTexts(const DrawList& list) {
  IGlyphProvider* provider = glyphs_;
  texts_.clear();
  for (const DrawCommand& cmd : list.commands) {
    const auto* t = std::get_if<DrawText>(&cmd.shape);
    if (!t) continue;
    // Added before the checks that skip a text, so a text that draws nothing still holds its place
    // and Band::Run's index stays in step.
    PreparedText& out = texts_.emplace_back();
    if (!provider || t->text.empty()) continue;
    const Affine2& m = cmd.space == DrawSpace::World ? list.worldToScreen : Affine2{};
    float scale = PixelScale(m);
    Vec2 a = m.Apply({t->box.x, t->box.y}), b = m.Apply({t->box.xMax(), t->box.yMax()});
    // The transform may flip an axis and swap the mapped corners, so the box is rebuilt from the
    // smaller coordinates.
    Vec2 topLeft{std::min(a.x, b.x), std::min(a.y, b.y)};
    Vec2 size{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    float fontPx = t->fontSize * scale;
    // Drops text smaller than one pixel, and the negated test drops a NaN size as well.
    if (!(fontPx >= 1) || !std::isfinite(topLeft.x) || !std::isfinite(topLeft.y)) continue;
    // Glyph bitmaps come in whole pixel sizes up to 512, while the layout uses the exact size: at
    // 13.4 the spacing follows 13.4 and the bitmaps are 13.
    int px = static_cast<int>(std::lround(std::min(fontPx, 512.0f)));
    TextLayout layout = TextLayout::Build(t->text, fontPx, provider, t->wrap ? size.x : 0, t->align, t->vAlign, size);
    for (const auto& g : layout.glyphs) {
      const GlyphBitmap* bmp = provider->Glyph(g.codePoint, px);
      if (!bmp || bmp->coverage.empty()) continue;
      // The pen plus left gives the bitmap's first column and the pen minus top its first row: a
      // pen at row 20 with top 9 starts at row 11.
      out.glyphs.push_back({bmp, static_cast<int>(std::lround(topLeft.x + g.pen.x)) + bmp->left,
                            static_cast<int>(std::lround(topLeft.y + g.pen.y)) - bmp->top});
    }
  }
}

void SoftwareRasterizer::Render(const DrawList& list, Texture& target) {
  // A target of another size is replaced by a new texture under the same name, since the bands
  // take their rows from the target and the list's coordinates assume its size.
  if (target.width() != list.width || target.height() != list.height) target = Texture(list.width, list.height, target.name);
  target.Fill(list.clearColor);
  PrepareTexts(list);
  // Pictures decode here, on the calling thread, before any band reads them.
  for (const DrawCommand& cmd : list.commands)
    if (const auto* q = std::get_if<DrawQuad>(&cmd.shape)) residency_.Use(q->texture);
  DrawBands(list, target);
  // Comes after DrawBands has returned, when no band reads a picture any more.
  residency_.EndFrame();
}

void SoftwareRasterizer::DrawBands(const DrawList& list, Texture& target) {
  // An 800x600 target has 480000 pixels and gets up to 600 / 32 = 18 bands, limited by the thread
  // count; 320x200 has 64000, below the threshold, and stays in one piece.
  const int width = target.width(), height = target.height();
  // Small pictures are not worth the hand-off.
  int bands = static_cast<long>(width) * height >= 128 * 1024 ? std::min(threads_, std::max(1, height / 32)) : 1;
  while (static_cast<int>(bands_.size()) < bands) bands_.push_back(std::make_unique<Band>());
  for (int i = 0; i < bands; ++i) {
    Band& b = *bands_[static_cast<size_t>(i)];
    b.target_ = &target;
    // Multiplying before dividing leaves no gap and no overlap: 100 rows in 3 bands split into
    // 0-33, 33-66 and 66-100, each end exclusive.
    b.area = {0, height * i / bands, width, height * (i + 1) / bands};
  }
  auto job = [&](int i) { bands_[static_cast<size_t>(i)]->Run(list, texts_); };
  if (bands == 1) {
    job(0);
    return;
  }
  // Created by the first frame that needs it and sized for the full thread count, so later frames
  // with other band counts can share it.
  if (!pool_) pool_ = std::make_unique<Pool>(threads_ - 1);
  pool_->Run(bands, job);
}

PixelRect SoftwareRasterizer::Band::Bounds(float x0, float y0, float x1, float y1) const {
  PixelRect clip = Clip();
  auto lo = [](float v) { return std::isfinite(v) ? static_cast<int>(std::max(-1e6f, std::floor(v))) : 0; };
  auto hi = [](float v) { return std::isfinite(v) ? static_cast<int>(std::min(1e6f, std::ceil(v))) : 0; };
  // Low edges round down and high edges up, so partly covered pixels stay in: 3.2 to 7.5 becomes
  // columns 3 to 7. Cutting to the clip can leave an end before its start, which the callers'
  // loops treat as empty.
  PixelRect r{lo(x0), lo(y0), hi(x1), hi(y1)};
  r.x0 = std::max(r.x0, clip.x0);
  r.y0 = std::max(r.y0, clip.y0);
  r.x1 = std::min(r.x1, clip.x1);
  r.y1 = std::min(r.y1, clip.y1);
  return r;
}

// Puts c over the stored pixel, both with colour not multiplied by alpha. There is no bounds
// check, so callers must keep x and y within the clip.
void SoftwareRasterizer::Band::Blend(int x, int y, Color c, float coverage) {
  float sa = c.a * coverage;
  if (sa <= 0) return;
  uint8_t* p = target_->Row(y) + x * 4;
  // The added 0.5 rounds to the nearest byte, so 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  if (sa >= 0.999f) {  // opaque source: a plain write
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = 255;
    return;
  }
  if (p[3] == 255) {  // opaque below, the usual case: no division
    // k holds both the weight of the pixel below and the step from bytes to 0..1. White with sa
    // 0.25 over black gives 64, and alpha stays 255.
    float k = (1 - sa) / 255.0f;
    p[0] = byte(c.r * sa + p[0] * k);
    p[1] = byte(c.g * sa + p[1] * k);
    p[2] = byte(c.b * sa + p[2] * k);
    return;
  }
  float da = p[3] / 255.0f;
  float outA = sa + da * (1 - sa);
  if (outA <= 0) return;
  // Each colour counts by the alpha it contributes, and the sum is divided by the resulting alpha.
  // With sa and da both 0.5, outA is 0.75 and the source makes up two thirds of the colour.
  float k = da * (1 - sa) / 255.0f;
  float inv = 1.0f / outA;
  p[0] = byte((c.r * sa + p[0] * k) * inv);
  p[1] = byte((c.g * sa + p[1] * k) * inv);
  p[2] = byte((c.b * sa + p[2] * k) * inv);
  p[3] = byte(outA);
}

void SoftwareRasterizer::Band::DrawQuadCmd(const DrawQuad& q, const Affine2& m) {
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = m.Apply(q.corners[i]);
  // A picture whose PNG data would not decode draws nothing rather than a box of its tint.
  if (q.texture && q.texture->IsValid() && !q.texture->HasPixels()) return;
  // A quad with no texture, or an invalid one, is filled with its tint alone.
  const bool textured = q.texture && q.texture->IsValid();
  std::optional<Sampler> sampler;
  if (textured) sampler.emplace(*q.texture, q.uv);

  // Axis-aligned quads (backgrounds, UI pictures, unrotated sprites) take a direct path.
  if (IsAxisAligned(p)) {
    FillAxisAlignedQuad(q, p, sampler);
    return;
  }
  // Two triangles sharing the diagonal 0-2; only the outer edges are anti-aliased.
  QuadTriangle tri;
  // The flags follow the order of the corners, so the diagonal is the last edge in the first call
  // and the first edge in the second.
  if (tri.SetUp(p, 0, 1, 2, true, true, false)) FillQuadTriangle(q, tri, sampler);
  if (tri.SetUp(p, 0, 2, 3, false, true, true)) FillQuadTriangle(q, tri, sampler);
}

// One texture row per pixel row, and anti-aliased borders.
void SoftwareRasterizer::Band::FillAxisAlignedQuad(const DrawQuad& q, const Vec2 (&p)[4],
                                                   const std::optional<Sampler>& sampler) {
  float left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
  float top = std::min(p[0].y, p[3].y), bottom = std::max(p[0].y, p[3].y);
  // Left to unsorted corners on purpose: a mirrored quad gets a negative factor here, which makes
  // its texture run backwards while the sorted edges above still give the coverage.
  float invW = 1.0f / (p[1].x - p[0].x), invH = 1.0f / (p[3].y - p[0].y);
  PixelRect r = Bounds(left - 0.5f, top - 0.5f, right + 0.5f, bottom + 0.5f);
  for (int y = r.y0; y < r.y1; ++y) {
    const float yc = y + 0.5f;
    // Distance to the nearer edge plus half a pixel. With top at 10.25, row 10 has its centre at
    // 10.5 and gets 0.75, the share of the row below that edge.
    float covY = Clamp01(std::min(yc - top, bottom - yc) + 0.5f);
    if (covY <= 0) continue;
    // The smoothed border reaches past the quad, where t would leave 0..1; clamping repeats the
    // edge of the picture.
    float t = Clamp01((yc - p[0].y) * invH);
    if (q.flipY) t = 1 - t;
    const float v = q.uv.y + t * q.uv.height;
    for (int x = r.x0; x < r.x1; ++x) {
      const float xc = x + 0.5f;
      float cov = std::min(covY, Clamp01(std::min(xc - left, right - xc) + 0.5f));
      if (cov <= 0) continue;
      float s = Clamp01((xc - p[0].x) * invW);
      if (q.flipX) s = 1 - s;
      Color col = sampler ? sampler->At(q.uv.x + s * q.uv.width, v) * q.tint : q.tint;
      Blend(x, y, col, cov);
    }
  }
}

// Each row only visits the span where all three edges can cover.
void SoftwareRasterizer::Band::FillQuadTriangle(const DrawQuad& q, const QuadTriangle& tri,
                                                const std::optional<Sampler>& sampler) {
  const Vec2* v = tri.v;
  // One extra pixel on each side leaves room for the smoothed edges.
  PixelRect r = Bounds(std::min({v[0].x, v[1].x, v[2].x}) - 1, std::min({v[0].y, v[1].y, v[2].y}) - 1,
                       std::max({v[0].x, v[1].x, v[2].x}) + 1, std::max({v[0].y, v[1].y, v[2].y}) + 1);
  for (int y = r.y0; y < r.y1; ++y) {
    const float yc = y + 0.5f;
    // hi is the last column to visit, hence the - 1. NarrowSpan can only tighten the span, so it
    // stays within the clip.
    float lo = static_cast<float>(r.x0), hi = static_cast<float>(r.x1 - 1);
    tri.NarrowSpan(yc, lo, hi);
    for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); ++x) {
      const float xc = x + 0.5f;
      float cov = tri.Coverage(xc, yc);
      if (cov <= 0) continue;
      float s = Clamp01(tri.s.At(xc, yc)), t = Clamp01(tri.t.At(xc, yc));
      if (q.flipX) s = 1 - s;
      if (q.flipY) t = 1 - t;
      Color col = q.tint;
      if (sampler) col = sampler->At(q.uv.x + s * q.uv.width, q.uv.y + t * q.uv.height) * q.tint;
      Blend(x, y, col, cov);
    }
  }
}

void SoftwareRasterizer::Band::DrawPolylineCmd(const DrawList& list, const DrawPolyline& line, const Affine2& m) {
  auto pts = list.Points(line);
  if (pts.empty() || !(line.width > 0)) return;
  float hw = line.width * PixelScale(m) * 0.5f;
  Color color = line.color;
  if (hw < 0.5f) {  // thinner than a pixel: draw a hairline faded by its width
    // A width of 0.4 pixels gives hw 0.2, so the line is drawn one pixel wide at 0.4 of its alpha.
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
  // Covers only the visible part of the line's box and clears what the previous polyline left.
  coverage_.assign(static_cast<size_t>(bw) * bh, 0.0f);

  // Union of round-capped segments: keep the largest coverage per pixel, so joins are round and
  // overlapping segments do not darken.
  const float reach = hw + 0.5f;  // beyond this distance a pixel gets no coverage
  auto segment = [&](Vec2 a, Vec2 b) {
    // Uses the same padding and clip as box, because the row pointer below counts from box's
    // corner.
    PixelRect r = Bounds(std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
                         std::max(a.y, b.y) + pad);
    Vec2 ab = b - a;
    float len2 = ab.Dot(ab);
    // A segment without length, as a single point makes, keeps t at 0, so distances are measured
    // from a and a round dot results.
    float invLen2 = len2 > 1e-12f ? 1.0f / len2 : 0.0f;
    float len = std::sqrt(len2);
    Vec2 dir = len > 1e-6f ? ab / len : Vec2{1, 0};
    for (int y = r.y0; y < r.y1; ++y) {
      const float yc = y + 0.5f;
      // Row span of the band around the segment's line (the capsule lies inside it).
      float lo = static_cast<float>(r.x0), hi = static_cast<float>(r.x1 - 1);
      // For a nearly level segment the division by dir.y would give huge values, so the row keeps
      // its full range.
      if (std::fabs(dir.y) > 1e-4f) {
        float base = dir.x * (yc - a.y);  // cross(dir, p - a) = base - dir.y * (x - a.x)
        // The columns where the distance to the line equals reach. An upright segment at a.x = 10
        // with dir {0, 1} and reach 2 gives 8 and 12. A negative dir.y reverses the two, hence the
        // swap.
        float x0 = a.x + (base - reach) / dir.y, x1 = a.x + (base + reach) / dir.y;
        if (x0 > x1) std::swap(x0, x1);
        lo = std::max(lo, std::floor(x0 - 0.5f));
        hi = std::min(hi, std::ceil(x1 - 0.5f));
      }
      float* row = coverage_.data() + static_cast<size_t>(y - box.y0) * bw;
      for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); ++x) {
        Vec2 ap{x + 0.5f - a.x, yc - a.y};
        // Position of the nearest point along the segment; clamping it to the ends is what makes
        // the caps round.
        float t = Clamp01(ap.Dot(ab) * invLen2);
        float d = (ap - ab * t).Length();
        // With hw 2 the smoothed line is full up to distance 1.5, half at 2 and gone at 2.5.
        float cov = line.antiAliased ? Clamp01(reach - d) : (d <= hw ? 1.0f : 0.0f);
        if (cov > row[x - box.x0]) row[x - box.x0] = cov;
      }
    }
  };
  if (px.size() == 1) segment(px[0], px[0]);
  for (size_t i = 1; i < px.size(); ++i) segment(px[i - 1], px[i]);
  // With two points the closing segment would only repeat the one already drawn.
  if (line.closed && px.size() > 2) segment(px.back(), px.front());

  for (int y = box.y0; y < box.y1; ++y) {
    const float* row = &coverage_[static_cast<size_t>(y - box.y0) * bw];
    for (int x = box.x0; x < box.x1; ++x)
      if (row[x - box.x0] > 0) Blend(x, y, color, row[x - box.x0]);
  }
}

void SoftwareRasterizer::Band::DrawRectCmd(const DrawRect& rc, const Affine2& m) {
  // Only two opposite corners are mapped, so the result stays axis-aligned whatever the transform.
  Vec2 a = m.Apply({rc.rect.x, rc.rect.y}), b = m.Apply({rc.rect.xMax(), rc.rect.yMax()});
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  Vec2 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  // Held to half the shorter side, so a large radius gives fully rounded ends.
  float radius = std::clamp(rc.cornerRadius * PixelScale(m), 0.0f, std::min(half.x, half.y));
  PixelRect r = Bounds(lo.x - 1, lo.y - 1, hi.x + 1, hi.y + 1);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      // Distance to a rounded box, folded into one quadrant by symmetry and measured from the
      // centre of the corner's circle. With half size 10, radius 4 and a pixel 9 right and 9 down
      // of the centre, q is {3, 3}, outside 4.24, d 0.24 and coverage 0.26.
      Vec2 q{std::fabs(x + 0.5f - center.x) - (half.x - radius), std::fabs(y + 0.5f - center.y) - (half.y - radius)};
      float outside = Vec2{std::max(q.x, 0.0f), std::max(q.y, 0.0f)}.Length();
      float d = outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
      float cov = Clamp01(0.5f - d);
      if (cov > 0) Blend(x, y, rc.color, cov);
    }
  }
}

void SoftwareRasterizer::Band::DrawCircleCmd(const DrawCircle& c, const Affine2& m) {
  float scale = PixelScale(m);
  Vec2 center = m.Apply(c.center);
  float radius = c.radius * scale, stroke = c.strokeWidth * scale;
  if (!(radius > 0)) return;
  PixelRect r = Bounds(center.x - radius - 1, center.y - radius - 1, center.x + radius + 1, center.y + radius + 1);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      float dist = Vec2{x + 0.5f - center.x, y + 0.5f - center.y}.Length();
      // The stroke lies inside the radius: radius 10 and stroke 2 cover distances 8 to 10, centred
      // on 9. A stroke of 0 fills the disc.
      float cov = stroke > 0 ? Clamp01(stroke * 0.5f - std::fabs(dist - (radius - stroke * 0.5f)) + 0.5f)
                             : Clamp01(radius - dist + 0.5f);
      if (cov > 0) Blend(x, y, c.color, cov);
    }
  }
}

void SoftwareRasterizer::Band::DrawTextCmd(const PreparedText& text, Color color) {
  PixelRect clip = Clip();
  for (const PreparedGlyph& g : text.glyphs) {
    const GlyphBitmap& bmp = *g.bitmap;
    // The clip expressed in the bitmap's own rows and columns: a glyph at y 5 under a clip
    // starting at 8 begins with its row 3.
    int gy0 = std::max(0, clip.y0 - g.y), gy1 = std::min(bmp.height, clip.y1 - g.y);
    int gx0 = std::max(0, clip.x0 - g.x), gx1 = std::min(bmp.width, clip.x1 - g.x);
    for (int gy = gy0; gy < gy1; ++gy) {
      const uint8_t* row = &bmp.coverage[static_cast<size_t>(gy) * bmp.width];
      for (int gx = gx0; gx < gx1; ++gx)
        if (row[gx]) Blend(g.x + gx, g.y + gy, color, row[gx] / 255.0f);
    }
  }
}

void SoftwareRasterizer::Band::PushClipCmd(const Rect& rect, const Affine2& m) {
  Vec2 a = m.Apply({rect.x, rect.y}), b = m.Apply({rect.xMax(), rect.yMax()});
  PixelRect clip = Clip();
  // Pixels whose centres fall inside the rectangle are kept.
  PixelRect r{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
              static_cast<int>(std::lround(std::max(a.x, b.x))), static_cast<int>(std::lround(std::max(a.y, b.y)))};
  r.x0 = std::max(r.x0, clip.x0);
  r.y0 = std::max(r.y0, clip.y0);
  // Keeps the end at or after the start, so a rectangle outside the current clip becomes an empty
  // one. It is still pushed, so that its pop does not remove an outer clip.
  r.x1 = std::max(r.x0, std::min(r.x1, clip.x1));
  r.y1 = std::max(r.y0, std::min(r.y1, clip.y1));
  clips_.push_back(r);
}

}  // namespace vn
