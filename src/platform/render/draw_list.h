#pragma once
// The backend-neutral picture of one frame: commands in draw order, first the world (world units, y up,
// mapped to pixels by `worldToScreen`), then the canvas layers (screen pixels, origin top-left, y down).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/affine2.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace vn {

class Sprite;

/// Which coordinates a command's geometry is in.
enum class DrawSpace : uint8_t { World, Screen };
enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

/// A textured (or flat, without texture) quad. corners[0..3] receive the top-left, top-right, bottom-right and
/// bottom-left of `uv` as the picture is seen (texture row 0 on top), so any affine or 4-corner placement works.
struct DrawQuad {
  std::shared_ptr<const Texture> texture;  ///< null: filled with `tint`
  Vec2 corners[4];
  Rect uv{0, 0, 1, 1};  ///< normalised, v down
  Color tint = Color::White();
  bool flipX = false;  ///< mirrors the picture inside its corners
  bool flipY = false;

  /// The sprite's picture placed by `spriteToSpace` (sprite-local world units, y up, pivot at the origin).
  static DrawQuad FromSprite(const Sprite& sprite, const Affine2& spriteToSpace, Color tint = Color::White(),
                             bool flipX = false, bool flipY = false);
  /// A picture filling an axis-aligned rectangle; `yDown` for screen rectangles (rect.y is the top).
  static DrawQuad FromRect(const Rect& rect, std::shared_ptr<const Texture> texture, Rect uv, Color tint, bool yDown);
};

/// A thick polyline with round joins and caps. Its points live in DrawList::points.
struct DrawPolyline {
  uint32_t firstPoint = 0;
  uint32_t pointCount = 0;
  float width = 0.1f;  ///< full width, in the command's space units
  Color color = Color::White();
  bool closed = false;
  bool antiAliased = true;
};

/// A filled rectangle, with rounded corners when cornerRadius > 0.
struct DrawRect {
  Rect rect;
  Color color = Color::White();
  float cornerRadius = 0;
};

/// A filled disc, or a ring of strokeWidth when that is > 0.
struct DrawCircle {
  Vec2 center;
  float radius = 0;
  Color color = Color::White();
  float strokeWidth = 0;
};

/// UTF-8 text laid out inside `box` (screen: box.y is the top). fontSize is the em size in the space's units.
struct DrawText {
  std::string text;
  float fontSize = 16;
  Color color = Color::Black();
  Rect box;
  TextAlign align = TextAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
  bool wrap = false;  ///< break lines at spaces to fit box.width
};

/// Everything after it (until the matching pop) is cut to `rect` intersected with the enclosing clip.
struct DrawPushClip {
  Rect rect;
};
struct DrawPopClip {};

struct DrawCommand {
  DrawSpace space = DrawSpace::World;
  std::variant<DrawQuad, DrawPolyline, DrawRect, DrawCircle, DrawText, DrawPushClip, DrawPopClip> shape;
};

/// One frame's commands. Clear() keeps the capacity, so a list reused every frame stops allocating.
class DrawList {
 public:
  int width = 540;   ///< target size in pixels
  int height = 960;
  Color clearColor = Color::Black();
  /// World units -> target pixels (y down): the main camera's view-projection followed by the viewport.
  Affine2 worldToScreen;

  std::vector<DrawCommand> commands;
  std::vector<Vec2> points;  ///< polyline points, referenced by DrawPolyline ranges

  void Clear() {
    commands.clear();
    points.clear();
  }
  bool Empty() const { return commands.empty(); }
  size_t Size() const { return commands.size(); }

  void AddQuad(DrawSpace space, DrawQuad quad) { commands.push_back({space, std::move(quad)}); }
  void AddSprite(DrawSpace space, const Sprite& sprite, const Affine2& spriteToSpace, Color tint = Color::White(),
                 bool flipX = false, bool flipY = false) {
    AddQuad(space, DrawQuad::FromSprite(sprite, spriteToSpace, tint, flipX, flipY));
  }
  /// Copies the points; fewer than 2 points draw nothing (one point with a width still draws a dot).
  void AddPolyline(DrawSpace space, std::span<const Vec2> pts, float lineWidth, Color color, bool closed = false,
                   bool antiAliased = true) {
    DrawPolyline line;
    line.firstPoint = static_cast<uint32_t>(points.size());
    line.pointCount = static_cast<uint32_t>(pts.size());
    line.width = lineWidth;
    line.color = color;
    line.closed = closed;
    line.antiAliased = antiAliased;
    points.insert(points.end(), pts.begin(), pts.end());
    commands.push_back({space, line});
  }
  void AddRect(DrawSpace space, const Rect& rect, Color color, float cornerRadius = 0) {
    commands.push_back({space, DrawRect{rect, color, cornerRadius}});
  }
  void AddCircle(DrawSpace space, Vec2 center, float radius, Color color, float strokeWidth = 0) {
    commands.push_back({space, DrawCircle{center, radius, color, strokeWidth}});
  }
  void AddText(DrawSpace space, std::string_view text, float fontSize, Color color, const Rect& box,
               TextAlign align = TextAlign::Left, TextVAlign vAlign = TextVAlign::Top, bool wrap = false) {
    commands.push_back({space, DrawText{std::string(text), fontSize, color, box, align, vAlign, wrap}});
  }
  void PushClip(DrawSpace space, const Rect& rect) { commands.push_back({space, DrawPushClip{rect}}); }
  void PopClip(DrawSpace space) { commands.push_back({space, DrawPopClip{}}); }

  std::span<const Vec2> Points(const DrawPolyline& line) const {
    return std::span<const Vec2>(points).subspan(line.firstPoint, line.pointCount);
  }
};

}  // namespace vn
