/*
 * Builds materials from JSON text or a file, reporting failure as null plus an optional message.
 * LoadFile reads the text and hands it to FromJsonText, where each check throws into one handler.
 * Only the texture's name is stored here, not the texture itself.
 */
#include "platform/render/material.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/json_math.h"
#include "platform/core/outside_json.h"
#include "platform/storage/atomic_file.h"

namespace vn {

std::shared_ptr<Material> Material::FromJsonText(const std::string& text, const std::string& materialName,
                                                 std::string* error) {
  try {
    nlohmann::json j;
    std::string why;
    if (!ParseOutsideJson(text, j, &why)) throw std::invalid_argument(why);
    if (!j.is_object()) throw std::invalid_argument("a material is a JSON object");
    auto m = std::make_shared<Material>();
    m->name = materialName;
    // A missing key keeps the default; a value of the wrong type throws and rejects the whole
    // material.
    if (j.contains("color")) m->color = j["color"].get<Color>();
    if (j.contains("width")) m->width = j["width"].get<float>();
    if (j.contains("texture")) m->textureName = j["texture"].get<std::string>();
    if (!std::isfinite(m->width) || m->width < 0) throw std::invalid_argument("width must be a number >= 0");
    return m;
  } catch (const std::exception& e) {
    if (error) *error = "material '" + materialName + "': " + e.what();
    return nullptr;
  }
}

std::shared_ptr<Material> Material::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  if (!AtomicFile::ReadFile(path, text, error)) return nullptr;
  // The name is the file name without its extension: "lines/red.json" becomes "red".
  return FromJsonText(text, std::filesystem::path(path).stem().string(), error);
}

}  // namespace vn
