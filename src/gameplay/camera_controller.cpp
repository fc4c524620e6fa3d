/*
 * Shakes the play camera and puts it back where it stood. Start records that position, so Shake
 * needs it to have run, and the tween carries the component as its tag so that OnDestroy can stop
 * it.
 */
#include "gameplay/camera_controller.h"

#include "config/config_variables.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_slot.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tweens.h"

namespace {
vn::GameSlot<CameraController> gInstance;  // one per game
}

CameraController* CameraController::Instance() { return gInstance.Get(); }

void CameraController::Reflect(vn::FieldTable<CameraController>& f) { f.Field("posDefault", &CameraController::posDefault); }
VN_DEFINE_COMPONENT(CameraController)

void CameraController::Awake() {
  if (!gInstance) gInstance = this;
}

void CameraController::Start() { posDefault = transform().LocalPosition(); }

void CameraController::OnDestroy() {
  Tweens().Kill(this);
  if (gInstance.Get() == this) gInstance.Reset();
}

void CameraController::Shake() {
  if (vn::Preferences::Instance().GetInt(ConfigVariables::SETTING_VIBRATION, 1) <= 0) return;
  // The callback holds a handle rather than a bare pointer, so it does nothing once the camera is
  // gone.
  vn::Ref<CameraController> self(this);
  Tweens().ShakePosition(gameObject(), 0.4f, 1.0f, 10, 45, false, true).SetTag(this).OnComplete([self] {
    if (CameraController* camera = self.Get()) camera->transform().SetLocalPosition(camera->posDefault);
  });
}
