#include "config/config_text_loader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/game_object_utils.h"

namespace {

ConfigTextLoader::Text ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_shared<const std::string>(text.str());
}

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
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return nullptr;
    for (const char* extension : {".txt", ".csv", ".tsv", ".json", ".bytes", ""}) {
      if (Text text = ReadFile(std::filesystem::path(folder) / (name + extension))) return text;
    }
    return nullptr;
  };
}
