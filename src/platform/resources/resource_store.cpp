/*
 * Turns a kind and a resource path into a cached asset. Load checks and normalizes the path, looks
 * in the cache, then finds the kind's loader and the file; LoadAll lists a folder instead and
 * picks one file per resource path. Both end in LoadFile, which runs the loader, stops a resource
 * from loading itself and caches what comes back. A store's own kinds come before the shared
 * table, which a mutex guards; the rest of a store's state has no lock, so a store belongs to one
 * thread at a time.
 */
#include "platform/resources/resource_store.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/render/texture.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings.h"

namespace vn {
namespace fs = std::filesystem;

namespace {

// Stores on preloader threads look kinds up here too, so lookups and registrations hold the mutex.
struct SharedKinds {
  std::mutex mutex;
  std::map<std::string, std::pair<std::vector<std::string>, ResourceStore::ContextLoader>, std::less<>> kinds;
};

// The asset must be exactly a std::string: LoadText casts the untyped pointer back without a
// check.
std::shared_ptr<void> LoadTextFile(const std::string& file) {
  auto text = std::make_shared<std::string>();
  std::string error;
  if (!AtomicFile::ReadFile(file, *text, &error)) {
    Log::Warning("Cannot load text asset " + QuoteForLog(file) + ": " + QuoteForLog(error, 240));
    return nullptr;
  }
  return text;
}

// Hands the store on so that assets named by the prefab load through it. That can re-enter
// LoadFile, where loading_ ends a cycle.
std::shared_ptr<void> LoadPrefabFile(const ResourceStore::LoadContext& c) {
  std::string text, error;
  if (!AtomicFile::ReadFile(c.file, text, &error)) {
    Log::Warning("Cannot load prefab " + QuoteForLog(c.path) + ": " + QuoteForLog(error, 240));
    return nullptr;
  }
  // Prefab logs why a text is not a prefab; the store adds which resource it was.
  return std::shared_ptr<GameObject>(Prefab::FromText(text, &c.store, c.path, &error));
}

SharedKinds& Shared() {
  // The initializer runs once even when two threads arrive together, so the built-in kinds are
  // filled in without the mutex.
  static SharedKinds* shared = [] {
    auto* s = new SharedKinds();  // never destroyed: stores may outlive other statics
    s->kinds["text"] = {{".txt", ".csv", ".tsv", ".json", ".bytes"},
                        [](const ResourceStore::LoadContext& c) { return LoadTextFile(c.file); }};
    s->kinds["prefab"] = {{".json"}, LoadPrefabFile};
    s->kinds["image"] = {{".png"}, [](const ResourceStore::LoadContext& c) -> std::shared_ptr<void> {
                           std::string error;
                           auto picture = Texture::LoadPng(c.file, &error);
                           if (!picture) Log::Warning("Cannot load image " + c.file + ": " + error);
                           return picture;
                         }};
    return s;
  }();
  return *shared;
}

// Accepts "png" as well as ".png", since FindFile appends the extension to the path as it stands.
std::vector<std::string> NormalizeExtensions(std::vector<std::string> extensions) {
  for (auto& e : extensions)
    if (!e.empty() && e[0] != '.') e = "." + e;
  return extensions;
}

ResourceStore::ContextLoader Wrap(ResourceStore::Loader loader) {
  // An empty loader must stay empty: wrapped in a lambda it would test as set in LoadFile and
  // throw when called.
  if (!loader) return nullptr;
  return [loader = std::move(loader)](const ResourceStore::LoadContext& c) { return loader(c.file); };
}

// "a//b/./c/" -> "a/b/c"; CheckPath has already refused "..".
std::string Normalize(const std::string& path) {
  std::string out;
  size_t pos = 0;
  // For "a/b" (size 3) pos goes 0, 2, 4 and the loop ends; the last part needs no slash after it.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    pos = slash + 1;
  }
  return out;
}

// True when `file`, with every symbolic link resolved, lies below `canonicalRoot` (itself resolved). A link
// inside the resource folder must not lead the store to files outside it.
bool ResolvesInside(const fs::path& file, const fs::path& canonicalRoot) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(file, ec);
  if (ec || canonicalRoot.empty()) return false;
  // Compares whole components, not characters, so with the root /data/Res the file /data/Res2/x
  // does not match. Something must also be left over in real, which rules out the root itself.
  auto [rootEnd, fileIt] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), real.begin(), real.end());
  return rootEnd == canonicalRoot.end() && fileIt != real.end();
}

// An empty result means the root could not be resolved; ResolvesInside then refuses every file.
fs::path CanonicalRoot(const std::string& root) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(root, ec);
  return ec ? fs::path() : canonical;
}

// Independent of the locale, and defined for negative char values, which std::isdigit does not
// allow.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

ResourceStore& ResourceStore::Instance() {
  static ResourceStore* instance = new ResourceStore(Settings::DataPath() + "/Resources");
  return *instance;
}

ResourceStore::ResourceStore(std::string root) : root_(std::move(root)) {}

void ResourceStore::SetRoot(std::string root) {
  root_ = std::move(root);
  // Cache keys hold no root, so assets of the old folder would otherwise answer for the new one.
  cache_.clear();
}

void ResourceStore::RegisterLoader(const std::string& kind, std::vector<std::string> extensions, Loader loader) {
  RegisterLoader(kind, std::move(extensions), Wrap(std::move(loader)));
}

void ResourceStore::RegisterLoader(const std::string& kind, std::vector<std::string> extensions,
                                   ContextLoader loader) {
  kinds_[kind] = KindInfo{NormalizeExtensions(std::move(extensions)), std::move(loader)};
  // LoadAs casts without a check, so an asset made by the old loader must not reach callers that
  // expect the new loader's type.
  std::erase_if(cache_, [&](const auto& item) { return item.first.first == kind; });
}

void ResourceStore::RegisterSharedLoader(const std::string& kind, std::vector<std::string> extensions,
                                         Loader loader) {
  RegisterSharedLoader(kind, std::move(extensions), Wrap(std::move(loader)));
}

void ResourceStore::RegisterSharedLoader(const std::string& kind, std::vector<std::string> extensions,
                                         ContextLoader loader) {
  SharedKinds& s = Shared();
  std::lock_guard lock(s.mutex);
  // Only the table changes; assets that stores have already cached stay in use.
  s.kinds[kind] = {NormalizeExtensions(std::move(extensions)), std::move(loader)};
}

// Returns a copy, so the mutex is free again before a loader runs. A loader may load more
// resources and come back here, and locking a std::mutex twice on one thread is undefined
// behaviour.
std::optional<ResourceStore::KindInfo> ResourceStore::FindKind(std::string_view kind) const {
  if (auto it = kinds_.find(kind); it != kinds_.end()) return it->second;
  SharedKinds& s = Shared();
  std::lock_guard lock(s.mutex);
  if (auto it = s.kinds.find(kind); it != s.kinds.end()) return KindInfo{it->second.first, it->second.second};
  return std::nullopt;
}

bool ResourceStore::HasKind(std::string_view kind) const { return FindKind(kind).has_value(); }

std::vector<std::string> ResourceStore::SharedExtensions(std::string_view kind) {
  SharedKinds& s = Shared();
  std::lock_guard lock(s.mutex);
  auto it = s.kinds.find(kind);
  return it == s.kinds.end() ? std::vector<std::string>{} : it->second.first;
}

std::string ResourceStore::CheckPath(const std::string& path, bool allowEmpty) {
  if (path.find('\0') != std::string::npos) return "it holds a NUL character";
  if (!path.empty() && path[0] == '/') return "it is absolute; give a path below the resource folder";
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    // Only a whole component counts: "a/../b" is refused, "a..b" is not.
    if (path.compare(pos, slash - pos, "..") == 0) return "it leaves the resource folder ('..')";
    pos = slash + 1;
  }
  // Catches paths that name nothing once normalized, such as "." or "./".
  if (!allowEmpty && Normalize(path).empty()) return "it is empty";
  return {};
}

std::string ResourceStore::FindFile(std::string_view kind, const std::string& path) const {
  if (!CheckPath(path).empty()) return {};
  auto info = FindKind(kind);
  if (!info) return {};
  std::string base = root_ + "/" + Normalize(path);
  // The first extension with an existing file decides. If that file is refused, later extensions
  // are not tried.
  for (const auto& ext : info->extensions) {
    std::error_code ec;
    if (!fs::is_regular_file(base + ext, ec)) continue;
    if (ResolvesInside(base + ext, CanonicalRoot(root_))) return base + ext;
    Log::Warning("Refused resource file " + QuoteForLog(base + ext) + ": a link leads it out of the resource folder");
    return {};
  }
  return {};
}

std::shared_ptr<void> ResourceStore::Load(std::string_view kind, const std::string& path) {
  if (std::string why = CheckPath(path); !why.empty()) {
    Log::Warning("Refused resource path '" + QuoteForLog(path) + "': " + why);
    return nullptr;
  }
  // Cache keys use the normalized path, so "a//b" and "a/b" share one asset.
  std::string k(kind), p = Normalize(path);
  if (auto it = cache_.find({k, p}); it != cache_.end()) return it->second;
  auto info = FindKind(kind);
  if (!info) {
    Log::Error("No loader for resource kind '" + QuoteForLog(k) + "' (loading " + QuoteForLog(p) +
               "); register one with ResourceStore::RegisterLoader");
    return nullptr;
  }
  std::string file = FindFile(kind, p);
  if (file.empty()) {
    std::string tried;
    for (const auto& ext : info->extensions) tried += (tried.empty() ? "" : " ") + ext;
    Log::Warning("Resource not found: " + k + " '" + QuoteForLog(p) + "' under " + QuoteForLog(root_) + " (tried " +
                 tried + ")");
    return nullptr;
  }
  return LoadFile(k, *info, p, file);
}

std::shared_ptr<void> ResourceStore::LoadFile(const std::string& kind, const KindInfo& info, const std::string& path,
                                              const std::string& file) {
  auto key = std::make_pair(kind, path);
  // LoadAll comes here without looking in the cache, so it is checked here as well.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  // If prefab A names B and B names A, the inner request for A finds its key here and gets null,
  // while the outer load goes on and can still succeed.
  if (!loading_.insert(key).second) {
    Log::Error("Resource " + kind + " '" + QuoteForLog(path) + "' refers to itself while loading; the inner use is left empty");
    return nullptr;
  }
  std::shared_ptr<void> asset;
  // An exception that skipped the erase below would leave the key in loading_, and later loads of
  // this resource would be taken for cycles.
  try {
    if (info.loader) asset = info.loader(LoadContext{file, path, *this});
  } catch (const std::exception& e) {
    Log::Error("Cannot load " + kind + " '" + QuoteForLog(path) + "' from " + QuoteForLog(file) + ": " +
               QuoteForLog(e.what(), 240));
  } catch (...) {
    Log::Error("Cannot load " + kind + " '" + QuoteForLog(path) + "' from " + QuoteForLog(file) + ": unknown error");
  }
  loading_.erase(key);
  // Failures are not cached, so a later Load tries the file again.
  if (!asset) {
    Log::Warning("Resource " + kind + " '" + QuoteForLog(path) + "' is broken and was left out (" + QuoteForLog(file) +
                 ")");
    return nullptr;
  }
  cache_[key] = asset;
  return asset;
}

// Gathers one file per resource path first, then sorts, then loads, so the load order does not
// depend on the order in which the system lists the folder.
std::vector<ResourceStore::Entry> ResourceStore::LoadAll(std::string_view kind, const std::string& folder,
                                                         bool recursive) {
  std::vector<Entry> out;
  if (std::string why = CheckPath(folder, /*allowEmpty=*/true); !why.empty()) {
    Log::Warning("Refused resource folder '" + QuoteForLog(folder) + "': " + why);
    return out;
  }
  auto info = FindKind(kind);
  if (!info) {
    Log::Error("No loader for resource kind '" + QuoteForLog(kind) + "' (loading all of " + QuoteForLog(folder) +
               "); register one with ResourceStore::RegisterLoader");
    return out;
  }
  std::string base = Normalize(folder);
  fs::path dir = base.empty() ? fs::path(root_) : fs::path(root_) / base;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::Info("No resource folder " + QuoteForLog(dir.string()) + "; nothing of kind " + std::string(kind) + " loaded from it");
    return out;
  }

  // Resource path below `folder` -> (extension rank, file); the best rank is the file Load would pick.
  std::map<std::string, std::pair<size_t, std::string>> found;
  // Resolved once here rather than for each listed file.
  const fs::path canonicalRoot = CanonicalRoot(root_);
  auto consider = [&](const fs::directory_entry& e) {
    std::string name = e.path().filename().string();
    std::error_code fec;
    if (name.empty() || name[0] == '.' || !e.is_regular_file(fec)) return;
    if (!ResolvesInside(e.path(), canonicalRoot)) {
      Log::Warning("Refused resource file " + QuoteForLog(e.path().string()) +
                   ": a link leads it out of the resource folder");
      return;
    }
    // A lower rank wins. For "text", shop.csv (rank 1) gives way to shop.txt (rank 0), whichever
    // is listed first.
    for (size_t rank = 0; rank < info->extensions.size(); ++rank) {
      const std::string& ext = info->extensions[rank];
      // The size test keeps the subtraction from wrapping and rejects a name that is nothing but
      // the extension.
      if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
      // generic_string puts '/' between folders on any platform. Only the matched extension is
      // cut: sub/a.b.txt becomes sub/a.b.
      std::string rel = e.path().lexically_relative(dir).generic_string();
      rel.resize(rel.size() - ext.size());
      auto it = found.find(rel);
      if (it == found.end() || rank < it->second.first) found[rel] = {rank, e.path().string()};
      break;
    }
  };
  auto options = fs::directory_options::skip_permission_denied;
  if (recursive) {
    // The ec overloads report errors without throwing. On a failure the loop ends, the files found
    // so far are still loaded and the warning below is logged.
    for (auto it = fs::recursive_directory_iterator(dir, options, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      // Hidden folders are not resources (editor and VCS leftovers).
      std::error_code dec;
      if (it->is_directory(dec) && it->path().filename().string().starts_with(".")) it.disable_recursion_pending();
      else consider(*it);
    }
  } else {
    for (auto it = fs::directory_iterator(dir, options, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      consider(*it);
  }
  if (ec) Log::Warning("Listing resource folder " + QuoteForLog(dir.string()) + " stopped early: " + ec.message());

  std::vector<std::string> order;
  for (const auto& [rel, _] : found) order.push_back(rel);
  // The map's own order is bytewise and would put Level_10 before Level_2.
  std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  for (const auto& rel : order) {
    // Builds the same key Load would use, so both share cached assets.
    std::string path = base.empty() ? rel : base + "/" + rel;
    std::shared_ptr<void> asset = LoadFile(std::string(kind), *info, path, found[rel].second);
    if (!asset) continue;
    size_t slash = rel.rfind('/');
    // The name is only the last part, so in a recursive listing entries from different subfolders
    // can share it; path tells them apart.
    out.push_back(Entry{slash == std::string::npos ? rel : rel.substr(slash + 1), path, std::move(asset)});
  }
  return out;
}

// Assets still held by callers live on; the next Load runs the loader again.
void ResourceStore::ClearCache() { cache_.clear(); }

// Walks both strings together, taking a digit run as one step where both have one. std::sort needs
// a strict ordering, so equal strings must give false, as the final comparison does.
bool ResourceStore::NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  int zerosTie = 0;  // first difference in leading zeros of equal numbers: < 0 means a first
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      // Runs are compared as text, never converted, so long numbers cannot overflow. For Level_2
      // and Level_10 the lengths are 1 and 2, so Level_2 comes first. A run of zeros has length 0
      // here.
      size_t ei = si, ej = sj;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      // Without leading zeros the longer run is the larger number; equal lengths compare digit by digit.
      if (ei - si != ej - sj) return ei - si < ej - sj;
      int cmp = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
      if (cmp != 0) return cmp < 0;
      // "a007" has two leading zeros and "a7" none, so "a7" comes first, but only if the rest of
      // the strings ties.
      if (zerosTie == 0 && si - i != sj - j) zerosTie = (si - i) < (sj - j) ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    char ca = Fold(a[i]), cb = Fold(b[j]);
    // The unsigned comparison puts bytes from 0x80 up after ASCII, whether or not char is signed.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i == a.size();  // a proper prefix comes first
  if (zerosTie != 0) return zerosTie < 0;
  // Decides between strings that differ only in case: "Level" comes before "level" because 'L' is
  // the smaller byte.
  return a < b;
}

}  // namespace vn
