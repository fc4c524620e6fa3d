/*
 * Keeps a shared list of enabled cameras and maps between world units and pixels. Enabling appends
 * a camera, while disabling or destruction removes it, so main() chooses among live pointers. Both
 * point conversions go through WorldToPixels at the shared screen size, which keeps them inverse
 * to each other.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace vn {

namespace {
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
int gScreenWidth = 540;
int gScreenHeight = 960;
}  // namespace

void Camera::Reflect(FieldTable<Camera>& f) {
  f.Field("orthographicSize", &Camera::orthographicSize)
      .Field("orthographic", &Camera::orthographic)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  const auto& cams = LiveCameras();
  for (Camera* c : cams)
    if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

void Camera::SetScreenSize(int width, int height) {
  // The floor of 1 keeps aspect() from dividing by zero.
  gScreenWidth = std::max(1, width);
  gScreenHeight = std::max(1, height);
}
int Camera::screenWidth() { return gScreenWidth; }
int Camera::screenHeight() { return gScreenHeight; }

float Camera::aspect() const { return static_cast<float>(gScreenWidth) / static_cast<float>(gScreenHeight); }

Affine2 Camera::WorldToPixels(int width, int height) const {
  Affine2 view = gameObject() ? Affine2::FromMat4(transform().WorldToLocal()) : Affine2{};
  // NaN fails the comparison too, so it gets the same tiny size instead of spoiling the division
  // below.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  // Height 960 and size 6.5 give about 73.8 pixels per unit, so a point 6.5 units above the camera
  // lands at y = 0. Width only moves the centre.
  float pixelsPerUnit = static_cast<float>(height) / (2 * size);
  // y flips: world up is screen down.
  Affine2 toPixels{pixelsPerUnit, 0, 0, -pixelsPerUnit, width * 0.5f, height * 0.5f};
  return toPixels * view;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToPixels(gScreenWidth, gScreenHeight).Apply(world.XY()); }

Vec3 Camera::ScreenToWorldPoint(Vec2 pixels, float depth) const {
  Vec2 w = WorldToPixels(gScreenWidth, gScreenHeight).Inverse().Apply(pixels);
  float z = gameObject() ? transform().Position().z : 0;
  return {w.x, w.y, z + depth};
}

void Camera::OnEnable() {
  auto& cams = LiveCameras();
  // A camera enabled again after being disabled joins at the back, which can change the untagged
  // fallback of main().
  if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() {
  auto& cams = LiveCameras();
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

void Camera::OnDestroy() { OnDisable(); }

// Also when freed without being disabled first (a scene torn down at exit).
Camera::~Camera() { OnDisable(); }

VN_DEFINE_COMPONENT(Camera)

}  // namespace vn
