#pragma once
#include <optional>
#include <string>

/// The little a config table needs of a downloaded bundle: one text resource by name.
class IConfigAssetBundle {
 public:
  virtual ~IConfigAssetBundle() = default;
  /// Empty when the bundle holds no text resource of that name.
  virtual std::optional<std::string> LoadText(const std::string& name) const = 0;
};
