#pragma once
#include <map>
#include <memory>
#include <string>

#include "config/av_config_manager.h"
#include "config/config_text_loader.h"

namespace configtest {

/// Serves resource texts from memory while alive; a path not in the map has no resource.
class ScopedTexts {
 public:
  using Texts = std::map<std::string, std::string>;  ///< resource path -> text

  explicit ScopedTexts(Texts texts = {}) : texts_(std::move(texts)) {
    ConfigTextLoader::SetSource([this](const std::string& path) -> ConfigTextLoader::Text {
      auto it = texts_.find(path);
      return it == texts_.end() ? nullptr : std::make_shared<const std::string>(it->second);
    });
  }
  ~ScopedTexts() { ConfigTextLoader::ResetSource(); }
  ScopedTexts(const ScopedTexts&) = delete;
  ScopedTexts& operator=(const ScopedTexts&) = delete;

  void Set(const std::string& path, std::string text) { texts_[path] = std::move(text); }

 private:
  Texts texts_;
};

/// The manager's state as a fresh run has it.
inline void ResetConfigManager() {
  AvConfigManager::IsInit = false;
  AvConfigManager::configMapTest.reset();
  AvConfigManager::S_ItemShopConfig.reset();
  AvConfigManager::S_UserConfig.reset();
  AvConfigManager::S_ListMusicConfig.reset();
  AvConfigManager::S_LocalizationConfig.reset();
  AvConfigManager::S_MusicLevelsConfig.reset();
  AvConfigManager::S_HintSkillConfig.reset();
  AvConfigManager::S_SfxConfig.reset();
  AvConfigManager::S_AchivementsConfig.reset();
  AvConfigManager::configList.clear();
}

/// The starter data files of the game.
inline std::string StarterDataFolder() { return std::string(VORNELLE_SOURCE_DIR) + "/data/Resources/Datas"; }

}  // namespace configtest
