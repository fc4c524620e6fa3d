/*
 * Converts between world space and screen pixels for an orthographic view and keeps cameras listed
 * in their scene's viewport while enabled. Both point conversions share WorldToPixels, one through
 * its inverse, at the viewport size of the camera's own scene. OnEnable appends to the list that
 * MainOf picks from, and OnDisable erases from it through the scene stored in registeredIn_.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace vn {

namespace {
const Viewport& DefaultViewport() {
  static const Viewport none;
  return none;
}
// The viewport of `scene`, or the default size where there is no game.
const Viewport& ViewportOf(const Scene* scene) { return scene ? scene->viewport() : DefaultViewport(); }
}  // namespace

void Camera::Reflect(FieldTable<Camera>& f) {
  f.Field("orthographicSize", &Camera::orthographicSize)
      .Field("orthographic", &Camera::orthographic)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::MainOf(const Scene& scene) {
  const auto& cams = scene.viewport().cameras;
  for (Camera* c : cams)
    if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
  // Without a tagged camera the longest listed one is taken, since OnEnable appends.
  return cams.empty() ? nullptr : cams.front();
}

Camera* Camera::main() {
  const Scene* scene = Scene::OfThisThread();
  return scene ? MainOf(*scene) : nullptr;
}

void Camera::SetScreenSize(int width, int height) {
  if (Scene* scene = Scene::OfThisThread()) scene->viewport().SetSize(width, height);
}
int Camera::screenWidth() { return ViewportOf(Scene::OfThisThread()).width; }
int Camera::screenHeight() { return ViewportOf(Scene::OfThisThread()).height; }

const Viewport& Camera::Screen() const { return ViewportOf(gameObject() ? gameObject()->scene() : nullptr); }

float Camera::aspect() const {
  const Viewport& v = Screen();
  return static_cast<float>(v.width) / static_cast<float>(v.height);
}

Affine2 Camera::WorldToPixels(int width, int height) const {
  Affine2 view = gameObject() ? Affine2::FromMat4(transform().WorldToLocal()) : Affine2{};
  // A zero, negative or NaN size becomes 1e-6 here, which keeps the division below finite and the
  // scale from turning negative.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  // Half the view height is size units: size 5 at height 1000 gives 100 pixels per unit, so a
  // point 1 unit above an unscaled, unturned camera lands at y = 400.
  float pixelsPerUnit = static_cast<float>(height) / (2 * size);
  // y flips: world up is screen down.
  Affine2 toPixels{pixelsPerUnit, 0, 0, -pixelsPerUnit, width * 0.5f, height * 0.5f};
  return toPixels * view;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToPixels(Screen().width, Screen().height).Apply(world.XY());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 pixels, float depth) const {
  Vec2 w = WorldToPixels(Screen().width, Screen().height).Inverse().Apply(pixels);
  float z = gameObject() ? transform().Position().z : 0;
  return {w.x, w.y, z + depth};
}

void Camera::OnEnable() {
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!scene || registeredIn_) return;
  registeredIn_ = scene;
  scene->viewport().cameras.push_back(this);
}

void Camera::OnDisable() {
  // OnDestroy and the destructor come here too; whichever runs first clears registeredIn_, and
  // later calls stop at this line.
  if (!registeredIn_) return;
  auto& cams = registeredIn_->viewport().cameras;
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
  registeredIn_ = nullptr;
}

void Camera::OnDestroy() { OnDisable(); }

// Also when freed without being disabled first (a scene torn down at exit).
Camera::~Camera() { OnDisable(); }

VN_DEFINE_COMPONENT(Camera)

}  // namespace vn
