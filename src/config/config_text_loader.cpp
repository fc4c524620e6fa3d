/*
 * Supplies config text from a replaceable source. Load asks the installed function first and turns
 * to the packaged resources when none is set, while FromFolder builds such a function over a plain
 * folder.
 */
#include "config/config_text_loader.h"

#include <filesystem>
#include "config/game_object_utils.h"
#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/atomic_file.h"

namespace {

ConfigTextLoader::Text ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;
  auto text = std::make_shared<std::string>();
  std::string error;
  // Logged here because the caller gets the same null as for a missing file.
  if (!vn::AtomicFile::ReadFile(path.string(), *text, &error)) {
    vn::Log::Warning("Cannot read data file: " + vn::QuoteForLog(error, 240));
    return nullptr;
  }
  return text;
}

// A local static exists from its first use, even when another file's static initialiser calls in.
ConfigTextLoader::Source& CurrentSource() {
  static ConfigTextLoader::Source source;
  return source;
}

}  // namespace

ConfigTextLoader::Text ConfigTextLoader::Load(const std::string& resourcePath) {
  const Source& source = CurrentSource();
  if (source) return source(resourcePath);
  return Quillmere::Utils::GameObjectUtils::LoadTextAsset(resourcePath);
}

void ConfigTextLoader::SetSource(Source source) { CurrentSource() = std::move(source); }

void ConfigTextLoader::ResetSource() { CurrentSource() = nullptr; }

ConfigTextLoader::Source ConfigTextLoader::FromFolder(const std::string& folder) {
  return [folder](const std::string& resourcePath) -> Text {
    std::string name = std::filesystem::path(resourcePath).filename().string();
    // A path ending in '/' has an empty last part, and "." and ".." name folders, so none of these
    // is looked up.
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return nullptr;
    // Exactly the files the game's resource store would read, so the checker sees what the game sees.
    for (const std::string& extension : vn::ResourceStore::SharedExtensions("text")) {
      // An unreadable file also gives null, so the search moves on to the next extension.
      if (Text text = ReadFile(std::filesystem::path(folder) / (name + extension))) return text;
    }
    return nullptr;
  };
}
