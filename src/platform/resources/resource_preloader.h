#pragma once
#include <future>
#include <string>
#include <vector>

#include "platform/resources/resource_store.h"

namespace vn {

/// Decodes whole folders of pictures and sounds on worker threads while the main thread goes on, and hands
/// each folder back, on the thread that asks, in the order ResourceStore::LoadAll gives.
///
/// Only for kinds whose loaders read nothing but their own files: "image", "sprite", "audio", "text". Each
/// folder is read by a store of its own over the same root, so its assets are not in any other store's cache
/// (load a folder here only when nothing else loads the same paths). Other kinds are loaded by Take on the
/// calling thread.
class ResourcePreloader {
 public:
  explicit ResourcePreloader(std::string root) : root_(std::move(root)) {}
  /// Waits for the folders still being read.
  ~ResourcePreloader();
  ResourcePreloader(const ResourcePreloader&) = delete;
  ResourcePreloader& operator=(const ResourcePreloader&) = delete;

  static bool IsThreadSafeKind(const std::string& kind);

  /// Starts reading every resource of `kind` directly in `folder`.
  void Start(const std::string& kind, const std::string& folder);
  /// True once every started folder has been read (Take then returns at once).
  bool AllReady() const;
  /// The entries of a started folder, once read; a folder not started (or of another kind) is read now.
  std::vector<ResourceStore::Entry> Take(const std::string& kind, const std::string& folder);

 private:
  struct Job {
    std::string kind;
    std::string folder;
    std::future<std::vector<ResourceStore::Entry>> entries;
  };
  std::string root_;
  std::vector<Job> jobs_;
};

}  // namespace vn
