#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/prefab.h"

namespace vn {

class Texture;

/// The packaged resources under one root folder (normally data/Resources), loaded by resource path:
/// the path below the root without extension, '/' between folders ("Datas/list_shop",
/// "Prefabs/Levels/Level_1"). Each kind of resource has its file extensions, tried in order.
///
/// Built-in kinds and what Load gives:
///   "text"   .txt .csv .tsv .json .bytes   std::string (the bytes of the file)
///   "prefab" .json                         GameObject, a detached template (Prefab::FromText, with this
///                                          store resolving its asset fields)
///   "image"  .png                          Texture (size from the header, pixels decoded on demand)
/// Other kinds ("audio", "material", "sprite", ...) come from loaders registered by their subsystems.
///
/// Loaded assets are cached by (kind, path) for the life of the store. A missing or broken resource gives
/// null and a log line. Paths with ".." components, absolute paths and NUL characters are refused, and so
/// is a file that a symbolic link leads out of the root folder.
/// Main thread only.
class ResourceStore : public PrefabAssets {
 public:
  /// Turns the file at `file` into an asset; null (or a throw) when it cannot.
  using Loader = std::function<std::shared_ptr<void>(const std::string& file)>;
  struct LoadContext {
    std::string file;  ///< the file on disk
    std::string path;  ///< the resource path asked for
    ResourceStore& store;
  };
  /// For loaders that load further resources through the store (a sprite over its cached image).
  using ContextLoader = std::function<std::shared_ptr<void>(const LoadContext& context)>;

  struct Entry {
    std::string name;  ///< file name without extension
    std::string path;  ///< resource path, usable with Load
    std::shared_ptr<void> asset;
  };

  /// Over Settings::DataPath() + "/Resources".
  static ResourceStore& Instance();
  explicit ResourceStore(std::string root);

  const std::string& Root() const { return root_; }
  /// Drops the cache.
  void SetRoot(std::string root);

  /// Registers `kind` for this store; replaces an earlier loader of that kind and drops its cached assets.
  void RegisterLoader(const std::string& kind, std::vector<std::string> extensions, Loader loader);
  void RegisterLoader(const std::string& kind, std::vector<std::string> extensions, ContextLoader loader);
  /// Registers `kind` for every store, present and future, that has no loader of its own for it.
  static void RegisterSharedLoader(const std::string& kind, std::vector<std::string> extensions, Loader loader);
  static void RegisterSharedLoader(const std::string& kind, std::vector<std::string> extensions,
                                   ContextLoader loader);
  bool HasKind(std::string_view kind) const;
  /// The extensions, in the order tried, of a kind registered for every store ("text": .txt .csv ...).
  static std::vector<std::string> SharedExtensions(std::string_view kind);

  std::shared_ptr<void> Load(std::string_view kind, const std::string& path) override;
  template <class T>
  std::shared_ptr<T> LoadAs(std::string_view kind, const std::string& path) {
    return std::static_pointer_cast<T>(Load(kind, path));
  }
  std::shared_ptr<std::string> LoadText(const std::string& path) { return LoadAs<std::string>("text", path); }
  std::shared_ptr<GameObject> LoadPrefab(const std::string& path) { return LoadAs<GameObject>("prefab", path); }
  std::shared_ptr<Texture> LoadImage(const std::string& path) { return LoadAs<Texture>("image", path); }

  /// Every resource of `kind` directly in `folder` (and in its subfolders when `recursive`), in natural
  /// order of their paths below `folder` (see NaturalLess). Resources that fail to load are left out
  /// (each logged); a missing folder gives an empty list. When two files differ only by extension the
  /// one Load would pick is used.
  std::vector<Entry> LoadAll(std::string_view kind, const std::string& folder, bool recursive = false);
  template <class T>
  std::vector<std::pair<std::string, std::shared_ptr<T>>> LoadAllAs(std::string_view kind, const std::string& folder,
                                                                    bool recursive = false) {
    std::vector<std::pair<std::string, std::shared_ptr<T>>> out;
    for (auto& e : LoadAll(kind, folder, recursive)) out.emplace_back(e.name, std::static_pointer_cast<T>(e.asset));
    return out;
  }

  /// The file Load would read for (kind, path); empty when there is none or the path is refused.
  std::string FindFile(std::string_view kind, const std::string& path) const;
  void ClearCache();

  /// Natural order: runs of digits compare by their numeric value (Level_2 < Level_10; equal values: fewer
  /// leading zeros first), everything else by character with ASCII letters case-folded; when that finds
  /// no difference, plain byte order decides, so the order is total and the same on every machine.
  static bool NaturalLess(std::string_view a, std::string_view b);
  /// Why `path` is refused; empty when it is acceptable. `allowEmpty` for folders (the root itself).
  static std::string CheckPath(const std::string& path, bool allowEmpty = false);

 private:
  struct KindInfo {
    std::vector<std::string> extensions;
    ContextLoader loader;
  };
  std::optional<KindInfo> FindKind(std::string_view kind) const;
  std::shared_ptr<void> LoadFile(const std::string& kind, const KindInfo& info, const std::string& path,
                                 const std::string& file);

  std::string root_;
  std::map<std::string, KindInfo, std::less<>> kinds_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> cache_;
  std::set<std::pair<std::string, std::string>> loading_;  // breaks cycles of prefabs naming each other
};

}  // namespace vn
