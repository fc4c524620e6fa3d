/*
 * Switches emission on or off across one authored list of particle systems. Both calls walk the
 * whole list and pass over entries whose handle reads null, so an empty list does nothing.
 */
#include "gameplay/fx_celebration_controller.h"

#include "platform/render/particle_system.h"
#include "platform/scene/field_table.h"

void FXCelebrationController::Reflect(vn::FieldTable<FXCelebrationController>& f) {
  f.Field("particles", &FXCelebrationController::particles);
}
VN_DEFINE_COMPONENT(FXCelebrationController)

void FXCelebrationController::PlayFX() {
  for (const auto& p : particles)
    if (vn::ParticleSystem* fx = p.Get()) fx->emissionEnabled = true;
}

void FXCelebrationController::StopFX() {
  for (const auto& p : particles)
    if (vn::ParticleSystem* fx = p.Get()) {
      fx->gameObject()->SetActive(false);
      fx->emissionEnabled = false;
    }
}
