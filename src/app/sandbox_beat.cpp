/*
 * Counts and logs trigger contacts for one beat at a time, so a touch between two beats is counted
 * once by each of them.
 */
#include "app/sandbox_beat.h"

#include "platform/core/log.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace app {

void SandboxBeat::Reflect(vn::FieldTable<SandboxBeat>&) {}

void SandboxBeat::OnTriggerEnter2D(vn::Collider2D* other) {
  ++contacts;
  vn::Log::Info("Sandbox: trigger " + gameObject()->name + " touched " + (other ? other->gameObject()->name : "?"));
}

VN_DEFINE_COMPONENT(SandboxBeat)

}  // namespace app
