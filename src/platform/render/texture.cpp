#include "platform/render/texture.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/storage/atomic_file.h"

namespace vn {

Texture::Texture(int width, int height, std::string textureName)
    : name(std::move(textureName)),
      width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = Row(y) + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint32_t v = c.ToRGBA8();
  uint8_t* p = Row(y) + x * 4;
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void Texture::Fill(Color c) {
  uint32_t v = c.ToRGBA8();
  uint8_t px[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                   static_cast<uint8_t>(v)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open '" + path + "'";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto tex = DecodePng(bytes, &why);
  if (!tex) {
    if (error) *error = "'" + path + "': " + why;
    return nullptr;
  }
  tex->name = std::filesystem::path(path).stem().string();
  return tex;
}

std::shared_ptr<Texture> Texture::DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    if (error) *error = std::string("not a readable PNG (") + image.message + ")";
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  // Refuse absurd sizes before allocating: a corrupt header must not take the process down.
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    if (error) *error = "PNG size out of range";
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, tex->pixels_.data(), 0, nullptr)) {
    if (error) *error = std::string("PNG decode failed (") + image.message + ")";
    png_image_free(&image);
    return nullptr;
  }
  return tex;
}

std::vector<uint8_t> Texture::EncodePng() const {
  std::vector<uint8_t> out;
  if (!IsValid()) return out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels_.data(), 0, nullptr)) return out;
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool Texture::SavePng(const std::string& path, std::string* error) const {
  std::vector<uint8_t> bytes = EncodePng();
  if (bytes.empty()) {
    if (error) *error = "nothing to write (empty image)";
    return false;
  }
  return AtomicFile::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 error);
}

}  // namespace vn
