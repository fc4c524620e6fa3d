#pragma once

/// Puts every component type of the game into the registry, so that levels and screens can name them. Call
/// once at start-up, after vn::RegisterPlatformComponents(); twice is harmless.
void RegisterGameComponents();
