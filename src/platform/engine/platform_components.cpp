/*
 * Gathers the platform's start-up registrations in one function: component types first, then the
 * loaders for audio clips and render resources. The types are passed as template arguments, which
 * is why this source includes a header from each area, from audio to UI. It holds no state of its
 * own.
 */
#include "platform/engine/platform_components.h"

#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_resources.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/component_type.h"
#include "platform/spline/curve_line_sampler.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/rotate_cursor.h"
#include "platform/spline/spline_cursor.h"
#include "platform/spline/spline_curve.h"
#include "platform/spline/translate_cursor.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/vertical_layout_group.h"

namespace vn {

// Registration happens when this is called, not through static initializers, so it has to run
// before anything that relies on these registrations. There is no guard for repeated calls: a
// second one goes through all three steps again.
void RegisterPlatformComponents() {
  // The list is written by hand, so a new component needs both its header above and an entry here.
  // Types from the UI folder live in the nested ui namespace and need that prefix.
  ComponentRegistry::Register<
      AudioSource, BoxCollider2D, CircleCollider2D, Collider2D, Rigidbody2D, Camera, LineRenderer,
      ParticleSystem, Renderer, SpriteRenderer, TrailRenderer, CurveLineSampler, CurveMath, RotateCursor,
      SplineCursor, SplineCurve, TranslateCursor, ui::Button, ui::Canvas, ui::CanvasGroup,
      ui::ContentSizeFitter, ui::Graphic, ui::GridLayoutGroup, ui::HorizontalLayoutGroup, ui::Image,
      ui::LayoutGroup, ui::LinearLayoutGroup, ui::RectMask, ui::RectTransform, ui::ScrollRect, ui::Scrollbar,
      ui::Selectable, ui::Slider, ui::Text, ui::Toggle, ui::UiEventSystem, ui::VerticalLayoutGroup>();
  AudioClipLoader::RegisterLoaders();
  RenderResources::RegisterLoaders();
}

}  // namespace vn
