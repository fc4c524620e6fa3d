#include "config/game_object_utils.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/atomic_file.h"

namespace Quillmere::Utils {

std::shared_ptr<const std::string> GameObjectUtils::LoadTextAsset(const std::string& path) {
  try {
    // An absent path (or one the store refuses) is the caller's to report; only a file that exists and
    // cannot be read is logged here.
    std::string file = vn::ResourceStore::Instance().FindFile("text", path);
    if (file.empty()) return nullptr;
    auto text = std::make_shared<std::string>();
    std::string error;
    if (!vn::AtomicFile::ReadFile(file, *text, &error)) {
      vn::Log::Error("Cannot load text asset " + vn::QuoteForLog(path) + "with error " + vn::QuoteForLog(error, 240));
      return nullptr;
    }
    return text;
  } catch (const std::exception& e) {
    vn::Log::Error("Cannot load text asset " + vn::QuoteForLog(path) + "with error " + vn::QuoteForLog(e.what(), 240));
    return nullptr;
  }
}

}  // namespace Quillmere::Utils
