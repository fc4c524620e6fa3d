#pragma once

/// What shows the start-up logo (the game controller): the cache hides it as its heavy loads begin.
class IStartupLogo {
 public:
  virtual void HideLogo() = 0;

 protected:
  ~IStartupLogo() = default;
};
