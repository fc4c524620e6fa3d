#pragma once

namespace vn {

/// Puts every component type of the engine into the registry, so that prefabs and scene files can name them,
/// and its resource kinds (audio, sprite, material) into the shared loaders. Call once at start-up, before any
/// game runs (the registries are shared by all games and not locked); twice is harmless.
void RegisterPlatformComponents();

}  // namespace vn
