/*
 * Takes the aspect from the first source available, so it can answer without a camera.
 */
#include "ui/screen_aspect.h"

#include "platform/render/camera.h"

float ScreenAspect::Current() {
  if (vn::Camera* camera = vn::Camera::main()) return camera->aspect();
  // Checking both sizes avoids a division by zero; 1080 by 1920 gives 0.5625, the same as the
  // fallback.
  if (vn::Camera::screenWidth() > 0 && vn::Camera::screenHeight() > 0)
    return static_cast<float>(vn::Camera::screenWidth()) / static_cast<float>(vn::Camera::screenHeight());
  return 9.0f / 16.0f;
}
