#pragma once
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vn {

class IGlyphProvider;

/// The game window: SDL2 events into Input, frames drawn by the software rasterizer into a streaming texture
/// and presented with vsync, so the window shows exactly what an offscreen screenshot shows. Closing the
/// window asks the game to quit; losing focus releases held keys and buttons.
class SdlWindowBackend : public IBackend {
 public:
  struct Options {
    std::string title = "Vornelle";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
  };

  /// Null, with `error` saying why (most often: no display), when no window can be opened.
  static std::unique_ptr<SdlWindowBackend> Open(const Options& options, IGlyphProvider* glyphs, std::string* error);
  /// A display is worth trying: DISPLAY or WAYLAND_DISPLAY is set.
  static bool DisplayAvailable();
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  std::string Name() const override { return "SDL window"; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool PollEvents(Input& input) override;
  void Present(const DrawList& list) override;
  bool IsRealTime() const override { return true; }

  /// The last frame as rasterized.
  const Texture& Frame() const { return frame_; }
  /// When on, every Present also reads the finished back buffer back from the renderer (slow; for --capture),
  /// which proves the picture went through the window's own texture and renderer.
  void SetReadBack(bool on) { readBack_ = on; }
  /// The last frame read back (empty unless SetReadBack was on).
  const Texture& ReadBackFrame() const { return readBackFrame_; }

 private:
  SdlWindowBackend(IGlyphProvider* glyphs) : rasterizer_(glyphs) {}
  IGlyphProvider* Glyphs() const override { return rasterizer_.glyphs(); }
  void RefreshSize();
  void SetPaused(bool paused);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  int width_ = 0, height_ = 0;          // drawable pixels
  float pointerScaleX_ = 1, pointerScaleY_ = 1;  // window coordinates -> drawable pixels (high-DPI)
  SoftwareRasterizer rasterizer_;
  Texture frame_;
  Texture readBackFrame_;
  bool readBack_ = false;
  bool quit_ = false;
  bool paused_ = false;
};

}  // namespace vn
