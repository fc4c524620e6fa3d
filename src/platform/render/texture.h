#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vn {

/// An RGBA8 image in memory: rows top to bottom, 4 bytes per pixel, straight (not premultiplied) alpha.
/// Also the target of the software rasterizer.
class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool IsValid() const { return width_ > 0 && height_ > 0; }
  std::string name;

  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }

  /// Pixel (x, y) with y = 0 the top row; transparent black outside the image.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);

  /// Decodes a PNG file (any bit depth or colour type becomes RGBA8). Null and `error` set on failure.
  static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<Texture> DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  /// Writes the image as PNG through a temporary file renamed into place; false and `error` set on failure.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  std::vector<uint8_t> EncodePng() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace vn
