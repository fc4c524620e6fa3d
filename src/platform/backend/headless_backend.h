#pragma once
#include "platform/backend/backend.h"

namespace vn {

/// No display, no input: for tests, tools and machines without a screen.
class HeadlessBackend : public IBackend {
 public:
  explicit HeadlessBackend(int width = 540, int height = 960) : width_(width), height_(height) {}
  std::string Name() const override { return "headless"; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool PollEvents(Input&) override { return !quit_; }
  bool WantsFrames() const override { return false; }
  void Present(const DrawList&) override {}
  void RequestQuit() { quit_ = true; }

 private:
  int width_, height_;
  bool quit_ = false;
};

}  // namespace vn
