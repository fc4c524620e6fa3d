#pragma once
#include <functional>
#include <string>

namespace vn {

class DrawList;
class IGlyphProvider;
class Input;

/// Where frames go and where input comes from: a window, an offscreen image, or nothing.
class IBackend {
 public:
  virtual ~IBackend() = default;
  virtual std::string Name() const = 0;
  /// Target size in pixels (the window's drawable size).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  /// Feeds the events that arrived since the last call to `input` (whose BeginFrame the caller has run).
  /// False once the user has asked to quit.
  virtual bool PollEvents(Input& input) = 0;
  /// Whether Present needs a draw list this frame; a headless run skips building one.
  virtual bool WantsFrames() const { return true; }
  virtual void Present(const DrawList& list) = 0;
  /// A window runs on the wall clock; offscreen and headless runs advance simulated time as fast as they can.
  virtual bool IsRealTime() const { return false; }
  /// The font the backend draws text with, which the game's text also measures with; null: none.
  virtual IGlyphProvider* Glyphs() const { return nullptr; }

  /// Called from PollEvents when the app goes to the background (true) or comes back (false).
  std::function<void(bool paused)> onApplicationPause;
};

}  // namespace vn
