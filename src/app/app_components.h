#pragma once

namespace app {

/// Puts the component types of the app's own scenes (the sandbox) into the registry. Call once at start-up;
/// twice is harmless.
void RegisterAppComponents();

}  // namespace app
