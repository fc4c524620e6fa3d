#pragma once
#include <vector>

#include "platform/render/affine2.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/rect.h"
#include "platform/scene/behaviour.h"

namespace vn::ui {

class Graphic;

/// The root of a user interface drawn over the world. Layout values are canvas units of a reference
/// screen (1080 x 1920): the canvas is scaled to the window by matching its width, its height or a blend
/// (`matchWidthOrHeight` 0 = width, 1 = height, blended in log space), so one axis always spans the
/// reference length and the other grows or shrinks with the window's shape. The default matches the
/// height: on a screen taller than 9:16 the canvas is narrower than 1080 units, which is what the
/// aspect-fitting helpers that shrink wide elements expect.
///
/// The canvas object's transform is set at every layout to local position (width / 2, height / 2) in
/// pixels (y up) and local scale (s, s, 1) with s the pixels per canvas unit, and its RectTransform to the
/// canvas size. A canvas below another canvas is laid out and drawn on its own.
class Canvas : public Behaviour, public ICanvasLayer {
  VN_COMPONENT(Canvas, Behaviour)

 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 1;
  int sortOrder = 0;  ///< higher canvases are drawn later and take the pointer first

  Canvas() = default;
  Canvas(const Canvas& other) : Behaviour(other), ICanvasLayer(), referenceResolution(other.referenceResolution),
                                matchWidthOrHeight(other.matchWidthOrHeight), sortOrder(other.sortOrder) {}
  ~Canvas() override;

  /// Pixels per canvas unit for a window of `screen` pixels.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);

  /// The window size in pixels; kept from the last frame drawn, or set by the app or a test.
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  Vec2 ScreenSize() const;
  float ScaleFactor() const;
  /// Size in canvas units.
  Vec2 CanvasSize() const;
  /// Canvas space (origin at the centre, y up) -> window pixels (origin top-left, y down).
  Affine2 CanvasToScreen() const;

  /// Scales the canvas, fits content sizes, arranges layout groups, places every element, refreshes the
  /// control looks and records what is drawn and hit. The event system and the renderer call it.
  void UpdateLayout();
  /// Topmost raycast target under a window point, as of the last layout; null over nothing.
  GameObject* Raycast(Vec2 screenPoint) const;
  /// Appends the last layout's drawing (screen-space commands).
  void Draw(DrawList& list) const;

  void AppendToDrawList(DrawList& list, const CanvasContext& context) override;
  int CanvasSortOrder() const override { return sortOrder; }

  /// Enabled canvases of `scene` (never another game's), topmost first (highest sortOrder; ties: the last
  /// enabled).
  static std::vector<Canvas*> EnabledCanvases(const Scene& scene);

 protected:
  void Awake() override;  ///< adds a RectTransform when the object has none
  void OnEnable() override;
  void OnDisable() override;

 private:
  Scene* registeredIn_ = nullptr;  // the game whose viewport lists us (a copy starts unlisted)
  struct Item {
    enum class Kind : uint8_t { Graphic, PushClip, PopClip } kind;
    Graphic* graphic = nullptr;  // checked against `id` before use: the graphic may be gone since the layout
    ObjectId id;
    Affine2 toScreen;
    Rect rect;    // the element's rectangle, or the clip rectangle for PushClip
    Rect clip;    // screen clip in force (when clipped)
    float alpha = 1;
    bool clipped = false;
    bool blocksRaycasts = true;
  };
  struct VisitState {
    Affine2 toScreen;
    Rect rect;
    Rect clip;
    float alpha = 1;
    bool clipped = false;
    bool blocksRaycasts = true;
  };
  static bool Alive(const Item& item);
  void ApplyScaler();
  void FitSizes(GameObject& object, bool isRoot);
  void Visit(GameObject& object, const VisitState& parent, bool isRoot);

  Vec2 screenSize_;
  std::vector<Item> items_;
};

}  // namespace vn::ui
