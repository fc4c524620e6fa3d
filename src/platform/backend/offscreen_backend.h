#pragma once
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/texture.h"

namespace vn {

class IGlyphProvider;

/// Renders frames into an image in memory with the same rasterizer the window uses; needs no display.
class OffscreenBackend : public IBackend {
 public:
  /// Text uses `glyphs` (null: fixed advances, nothing drawn).
  OffscreenBackend(int width = 540, int height = 960, IGlyphProvider* glyphs = nullptr);
  std::string Name() const override { return "offscreen"; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool PollEvents(Input&) override { return true; }
  void Present(const DrawList& list) override;
  IGlyphProvider* Glyphs() const override { return rasterizer_.glyphs(); }

  /// The last presented frame (empty before the first).
  const Texture& Frame() const { return frame_; }
  size_t FramesPresented() const { return presented_; }
  /// Writes the last frame as PNG (atomically); false and `error` set when there is none or writing fails.
  bool SaveFrame(const std::string& path, std::string* error = nullptr) const;

 private:
  int width_, height_;
  SoftwareRasterizer rasterizer_;
  Texture frame_;
  size_t presented_ = 0;
};

}  // namespace vn
