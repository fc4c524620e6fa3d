#pragma once

/// The screen shape the fitting helpers read: the main camera's aspect (width / height), else the
/// screen's, else 9:16.
class ScreenAspect {
 public:
  static float Current();
};
