/*
 * Loads sprites and materials from disk and registers both loaders with the resource stores. A
 * sprite is a texture plus an optional JSON sidecar that overrides its pivot, scale and pixel
 * rectangle. A material may name a sprite, which is loaded through the store and gives the
 * material its texture. An unusable file yields a null pointer, which the registered loaders log
 * with its reason, while a material whose texture is not found still loads.
 */
#include "platform/render/render_resources.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/json_math.h"
#include "platform/core/log.h"
#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/atomic_file.h"

namespace vn {

namespace fs = std::filesystem;

std::shared_ptr<Sprite> RenderResources::LoadSprite(const std::string& file, const std::string& path,
                                                    std::string* error, ResourceStore* store) {
  // The store's image load hands back no reason, so a general message is filled in below for that
  // case.
  std::shared_ptr<Texture> texture = store ? store->LoadImage(path) : Texture::LoadPng(file, error);
  if (!texture) {
    if (error && store) *error = "not a usable PNG file";
    return nullptr;
  }
  auto sprite = Sprite::FromTexture(texture);
  sprite->path = path;
  // The picture's own extension is replaced, so "Sprites/ball_1.png" looks for
  // "Sprites/ball_1.sprite.json".
  fs::path sidecar = fs::path(file).replace_extension(".sprite.json");
  if (AtomicFile::Exists(sidecar.string())) {
    std::string text;
    try {
      // A sidecar that exists but cannot be read fails the whole sprite instead of falling back to
      // the defaults.
      if (!AtomicFile::ReadFile(sidecar.string(), text, error)) return nullptr;
      nlohmann::json j;
      std::string why;
      if (!ParseOutsideJson(text, j, &why)) throw std::invalid_argument(why);
      if (!j.is_object()) throw std::invalid_argument("expected a JSON object");
      if (j.contains("pivot")) sprite->pivot = j["pivot"].get<Vec2>();
      if (j.contains("pixelsPerUnit")) sprite->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
      if (j.contains("rect")) {
        const auto& r = j["rect"];
        sprite->rect = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
      }
      // The negated comparison also rejects NaN; infinity needs the second test.
      if (!(sprite->pixelsPerUnit > 0) || !std::isfinite(sprite->pixelsPerUnit))
        throw std::invalid_argument("pixelsPerUnit must be > 0");
      const Rect& r = sprite->rect;
      // In a 64x64 picture the rect [32, 0, 32, 64] passes with xMax 64, while [33, 0, 32, 64]
      // reaches 65 and is refused.
      if (r.IsEmpty() || r.x < 0 || r.y < 0 || r.xMax() > texture->width() || r.yMax() > texture->height())
        throw std::invalid_argument("rect must lie inside the " + std::to_string(texture->width()) + "x" +
                                    std::to_string(texture->height()) + " picture");
    } catch (const std::exception& e) {
      if (error) *error = sidecar.string() + ": " + e.what();
      return nullptr;
    }
  }
  return sprite;
}

std::shared_ptr<Material> RenderResources::LoadMaterial(const std::string& file, const std::string& path,
                                                        ResourceStore* store, std::string* error) {
  std::shared_ptr<Material> m = Material::LoadFile(file, error);
  if (!m) return nullptr;
  m->path = path;
  if (!m->textureName.empty() && store) {
    std::string folder = fs::path(path).parent_path().generic_string();
    std::shared_ptr<Sprite> s;
    // A material "Effects/glow" with texture "spark" tries "Effects/spark" first. FindFile is
    // asked before loading, so a file that is not there moves on to the plain path without a load
    // attempt.
    if (!folder.empty() && ResourceStore::CheckPath(folder + "/" + m->textureName).empty() &&
        !store->FindFile("sprite", folder + "/" + m->textureName).empty())
      s = store->LoadAs<Sprite>("sprite", folder + "/" + m->textureName);
    // Also reached when the neighbouring sprite was found but did not load.
    if (!s && ResourceStore::CheckPath(m->textureName).empty()) s = store->LoadAs<Sprite>("sprite", m->textureName);
    // Only the sprite's texture is taken over; its rect, pivot and scale play no part in the
    // material.
    if (s) m->texture = s->texture;
    else Log::Warning("material " + QuoteForLog(path) + ": texture '" + QuoteForLog(m->textureName) +
                      "' not found; drawing untextured");
  }
  return m;
}

void RenderResources::RegisterLoaders() {
  static bool done = false;
  if (done) return;
  done = true;
  // The store receives just the pointer from these loaders, so the reason for a failure goes to
  // the log here.
  ResourceStore::RegisterSharedLoader("sprite", {".png"},
                                      [](const ResourceStore::LoadContext& c) -> std::shared_ptr<void> {
                                        std::string error;
                                        auto s = LoadSprite(c.file, c.path, &error, &c.store);
                                        if (!s) Log::Warning("Cannot load sprite " + QuoteForLog(c.path) + ": " + QuoteForLog(error, 240));
                                        return s;
                                      });
  ResourceStore::RegisterSharedLoader("material", {".json"},
                                      [](const ResourceStore::LoadContext& c) -> std::shared_ptr<void> {
                                        std::string error;
                                        auto m = LoadMaterial(c.file, c.path, &c.store, &error);
                                        if (!m) Log::Warning("Cannot load material " + QuoteForLog(c.path) + ": " + QuoteForLog(error, 240));
                                        return m;
                                      });
}

}  // namespace vn
