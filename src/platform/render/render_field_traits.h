/*
 * Converts picture and material members of components to and from JSON, writing each as its
 * resource path and fetching it again through the prefab reader. AssetFieldTraits does the
 * conversion for one shared pointer; the FieldTraits specializations for a sprite, a material and
 * a list of sprites forward to it with their resource kind. These members hold shared assets
 * rather than references between objects, so Remap leaves them as they are.
 */
#pragma once
// Prefab fields holding pictures and materials, named by resource path ("Sprites/ball_1").
// Include next to field_table.h in the .cpp of any component with such a field.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/scene/field_table.h"

namespace vn {

/// `T` must have a `path` member; `kind` is the resource kind the store loads it with.
template <class T>
struct AssetFieldTraits {
  static constexpr bool kHasRefs = false;
  // A JSON null clears the member; a value that is neither null nor a string makes get throw.
  static void Read(std::shared_ptr<T>& member, const nlohmann::json& j, PrefabReader& reader, const char* kind) {
    if (j.is_null()) {
      member.reset();
      return;
    }
    member = reader.template Asset<T>(kind, j.get<std::string>());
  }
  // An asset with an empty path is written as null, so reading it back gives an empty pointer.
  static void Write(const std::shared_ptr<T>& member, nlohmann::json& j) {
    j = member && !member->path.empty() ? nlohmann::json(member->path) : nlohmann::json(nullptr);
  }
};

template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static constexpr bool kHasRefs = false;
  static void Read(std::shared_ptr<Sprite>& m, const nlohmann::json& j, PrefabReader& r) {
    AssetFieldTraits<Sprite>::Read(m, j, r, "sprite");
  }
  static void Write(const std::shared_ptr<Sprite>& m, nlohmann::json& j, PrefabWriter&) {
    AssetFieldTraits<Sprite>::Write(m, j);
  }
  static void Remap(std::shared_ptr<Sprite>&, const RefRemap&) {}
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static constexpr bool kHasRefs = false;
  static void Read(std::shared_ptr<Material>& m, const nlohmann::json& j, PrefabReader& r) {
    AssetFieldTraits<Material>::Read(m, j, r, "material");
  }
  static void Write(const std::shared_ptr<Material>& m, nlohmann::json& j, PrefabWriter&) {
    AssetFieldTraits<Material>::Write(m, j);
  }
  static void Remap(std::shared_ptr<Material>&, const RefRemap&) {}
};

template <>
struct FieldTraits<std::vector<std::shared_ptr<Sprite>>> {
  static constexpr bool kHasRefs = false;
  static void Read(std::vector<std::shared_ptr<Sprite>>& m, const nlohmann::json& j, PrefabReader& r) {
    // Sized up front so each entry keeps its index and a null entry stays as an empty slot. A JSON
    // null has size 0 and empties the list.
    m.assign(j.size(), nullptr);
    for (size_t i = 0; i < j.size(); ++i) AssetFieldTraits<Sprite>::Read(m[i], j[i], r, "sprite");
  }
  static void Write(const std::vector<std::shared_ptr<Sprite>>& m, nlohmann::json& j, PrefabWriter&) {
    j = nlohmann::json::array();
    for (const auto& s : m) {
      nlohmann::json e;
      AssetFieldTraits<Sprite>::Write(s, e);
      j.push_back(e);
    }
  }
  static void Remap(std::vector<std::shared_ptr<Sprite>>&, const RefRemap&) {}
};

}  // namespace vn
