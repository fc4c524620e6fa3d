#pragma once
#include <memory>
#include <string>

namespace Quillmere::Utils {

/// Resource helpers of the game.
class GameObjectUtils {
 public:
  /// The text resource at `path` ("Datas/items_shop") from the packaged resources; null when there is none
  /// or it cannot be read (logged).
  static std::shared_ptr<const std::string> LoadTextAsset(const std::string& path);
};

}  // namespace Quillmere::Utils
