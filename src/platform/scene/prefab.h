#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/game_object.h"

namespace vn {

/// Where a prefab's asset fields (sprites, materials, clips, curves) are looked up by resource path.
class PrefabAssets {
 public:
  virtual ~PrefabAssets() = default;
  /// `kind` names the asset type ("sprite", "material", "audio", ...); null when missing.
  virtual std::shared_ptr<void> Load(std::string_view kind, const std::string& path) = 0;
};

/// State of one prefab load: the tree being built, references to resolve once it is complete, assets.
class PrefabReader {
 public:
  PrefabReader(PrefabAssets* assets, std::string source) : assets_(assets), source_(std::move(source)) {}

  void Defer(std::function<void(PrefabReader&)> step) { deferred_.push_back(std::move(step)); }
  void SetRoot(GameObject* root) { root_ = root; }
  GameObject* root() const { return root_; }
  const std::string& source() const { return source_; }

  /// Resolves "a/b" (child names, "#i" for an index) from the prefab root; for component types the first
  /// component of that type on the object. Unresolved paths log a warning and give null.
  template <class T>
  T* ResolvePath(const std::string& path) {
    GameObject* obj = root_ ? root_->Find(path) : nullptr;
    if (!obj) {
      Warn("reference path not found: '" + path + "'");
      return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      return obj;
    } else {
      T* c = obj->GetComponent<T>();
      if (!c) Warn("no component of the wanted type at '" + path + "'");
      return c;
    }
  }

  template <class T>
  std::shared_ptr<T> Asset(std::string_view kind, const std::string& path) {
    if (!assets_ || path.empty()) return nullptr;
    auto a = std::static_pointer_cast<T>(assets_->Load(kind, path));
    if (!a) Warn(std::string(kind) + " not found: '" + path + "'");
    return a;
  }

  void RunDeferred();
  void Warn(const std::string& text);

 private:
  PrefabAssets* assets_;
  std::string source_;
  GameObject* root_ = nullptr;
  std::vector<std::function<void(PrefabReader&)>> deferred_;
};

/// Writes paths for references relative to the prefab root.
class PrefabWriter {
 public:
  explicit PrefabWriter(const GameObject& root) : root_(root) {}
  std::string PathOf(const GameObject* object) const;
  std::string PathOf(const Component* component) const { return PathOf(component ? component->gameObject() : nullptr); }

 private:
  const GameObject& root_;
};

/// JSON prefab <-> detached object tree.
///
/// { "name": "...", "tag": "...", "layer": 0, "active": true,
///   "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
///   "components": [ { "type": "SpriteRenderer", "enabled": true, "fields": { ... } } ],
///   "children": [ ... ] }
class Prefab {
 public:
  /// Null (and `error` set) when the JSON is not a valid prefab; unknown fields are warnings.
  static std::unique_ptr<GameObject> FromJson(const nlohmann::json& json, PrefabAssets* assets,
                                              const std::string& source, std::string* error = nullptr);
  static std::unique_ptr<GameObject> FromText(const std::string& text, PrefabAssets* assets,
                                              const std::string& source, std::string* error = nullptr);
  static nlohmann::json ToJson(const GameObject& root);
};

}  // namespace vn
