/*
 * Registers the sandbox's component types in one call, making them known by type.
 */
#include "app/app_components.h"

#include "app/sandbox_beat.h"
#include "app/sandbox_mover.h"
#include "platform/scene/component_type.h"

namespace app {

void RegisterAppComponents() { vn::ComponentRegistry::Register<SandboxBeat, SandboxMover>(); }

}  // namespace app
