#pragma once
#include <string>
#include <string_view>

class IConfigAssetBundle;

/// The untyped face of a config table, for holding tables of different row types together.
class IConfigDataTable {
 public:
  virtual ~IConfigDataTable() = default;

  virtual std::string GetName() const = 0;
  virtual void BeginLoadAppend() = 0;
  virtual void EndLoadAppend() = 0;
  virtual void LoadFromString(std::string_view content) = 0;
  /// `asset` is the text of a loaded resource; null stands for a resource that did not load.
  virtual void LoadFromAsset(const std::string* asset) = 0;
  /// A resource path without extension, e.g. "Datas/items_shop".
  virtual void LoadFromAssetPath(const std::string& assetPath) = 0;
  virtual void LoadFromAssetBundle(const IConfigAssetBundle* bundle, const std::string& bundleName) = 0;
  virtual void Clear() = 0;
};
