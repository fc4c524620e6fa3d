/*
 * Starts one asynchronous folder read per accepted Start call and keeps its future in jobs_, where
 * AllReady polls it and Take collects it by kind and folder.
 */
#include "platform/resources/resource_preloader.h"

#include <chrono>

namespace vn {

namespace {
// The store lives only for this call, so its unlocked cache is never shared between threads.
std::vector<ResourceStore::Entry> ReadFolder(const std::string& root, const std::string& kind,
                                             const std::string& folder) {
  ResourceStore store(root);
  return store.LoadAll(kind, folder);
}
}  // namespace

ResourcePreloader::~ResourcePreloader() {
  for (auto& job : jobs_)
    if (job.entries.valid()) job.entries.wait();
}

bool ResourcePreloader::IsThreadSafeKind(const std::string& kind) {
  return kind == "image" || kind == "sprite" || kind == "audio" || kind == "text";
}

void ResourcePreloader::Start(const std::string& kind, const std::string& folder) {
  if (!IsThreadSafeKind(kind)) return;
  jobs_.push_back({kind, folder, std::async(std::launch::async, ReadFolder, root_, kind, folder)});
}

bool ResourcePreloader::AllReady() const {
  for (const auto& job : jobs_)
    if (job.entries.valid() && job.entries.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  return true;
}

std::vector<ResourceStore::Entry> ResourcePreloader::Take(const std::string& kind, const std::string& folder) {
  // get() empties the future, so a second Take of the same folder skips this job and reads again
  // here.
  for (auto& job : jobs_)
    if (job.kind == kind && job.folder == folder && job.entries.valid()) return job.entries.get();
  return ReadFolder(root_, kind, folder);
}

}  // namespace vn
