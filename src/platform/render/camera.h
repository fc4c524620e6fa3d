#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/render/affine2.h"
#include "platform/scene/behaviour.h"

namespace vn {

class Scene;
struct Viewport;

/// An orthographic camera looking down +z. orthographicSize is half the visible height in world units.
/// Screen pixels have their origin at the top-left with y down, as window and pointer coordinates do.
class Camera : public Behaviour {
  VN_COMPONENT(Camera, Behaviour)
 public:
  float orthographicSize = 6.5f;
  bool orthographic = true;  ///< only orthographic projection is drawn
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  /// The first enabled camera of `scene` on an object tagged "MainCamera", else its first enabled camera;
  /// may be null.
  static Camera* MainOf(const Scene& scene);
  /// MainOf the game this thread runs.
  static Camera* main();
  /// Size of the window (or offscreen image) the game this thread runs draws into (its scene's viewport,
  /// which its host keeps current).
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  /// Width over height of the screen.
  float aspect() const;
  /// World units -> pixels of a `width` x `height` target.
  Affine2 WorldToPixels(int width, int height) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// z of the result is the camera's z plus `depth`, as a point `depth` units in front of it.
  Vec3 ScreenToWorldPoint(Vec2 pixels, float depth = 0) const;

  Camera() = default;
  Camera(const Camera& other) : Behaviour(other), orthographicSize(other.orthographicSize),
                                orthographic(other.orthographic), backgroundColor(other.backgroundColor) {}
  ~Camera() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// The viewport of our own game.
  const Viewport& Screen() const;
  Scene* registeredIn_ = nullptr;  // the scene whose camera list holds us
};

}  // namespace vn
