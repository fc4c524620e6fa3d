#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/achivement_config.h"
#include "config/config_error.h"
#include "config/config_map.h"
#include "config/hint_skill_config.h"
#include "config/i_config_data_table.h"
#include "config/item_shop_config.h"
#include "config/list_music_config.h"
#include "config/localization_config.h"
#include "config/music_levels_config.h"
#include "config/sfx_config.h"
#include "config/user_config.h"
#include "platform/core/log.h"

/// Loads the game's eight data tables once at start-up and keeps them in static slots.
/// A table that fails to load is logged ("Load Config Error:") and stays in its slot as far as it got;
/// loading goes on with the next table.
class AvConfigManager {
 public:
  static AvConfigManager& Instance();

  static inline bool IsInit = false;
  static inline std::shared_ptr<ConfigMap> configMapTest;  ///< declared, never filled
  static inline std::shared_ptr<ItemShopConfig> S_ItemShopConfig;
  static inline std::shared_ptr<UserConfig> S_UserConfig;
  static inline std::shared_ptr<ListMusicConfig> S_ListMusicConfig;
  static inline std::shared_ptr<LocalizationConfig> S_LocalizationConfig;
  static inline std::shared_ptr<MusicLevelsConfig> S_MusicLevelsConfig;
  static inline std::shared_ptr<HintSkillConfig> S_HintSkillConfig;
  static inline std::shared_ptr<SfxConfig> S_SfxConfig;
  static inline std::shared_ptr<AchivementConfig> S_AchivementsConfig;
  /// Every data path loaded so far -> the table that holds it.
  static inline std::map<std::string, std::shared_ptr<IConfigDataTable>> configList;

  /// The data path of each table LoadAll fills, in load order.
  static const std::vector<std::string>& DataPaths();

  /// Builds eight new tables (replacing the slots), loads them in order and sets IsInit.
  static void LoadAll();

  /// Creates the table, stores it in `configTable` at once and loads every path into it in append mode.
  /// Errors are logged, not raised; the slot keeps the table in whatever state it reached.
  template <class TConfigTable>
  static void LoadDataConfig(std::shared_ptr<TConfigTable>& configTable, const std::vector<std::string>& dataPaths) {
    std::string stage;
    try {
      configTable = std::make_shared<TConfigTable>();
      LoadPaths(configTable, dataPaths, stage);
    } catch (const std::exception& e) {
      std::string tableName = configTable ? configTable->GetName() : std::string();
      vn::Log::Error("Load Config Error:" + tableName + ", " + ConfigError::Describe(e) + Trace(stage));
    }
  }

  /// The same, returning the table, or null when any step failed.
  template <class TConfigTable>
  static std::shared_ptr<TConfigTable> LoadDataConfig(const std::vector<std::string>& dataPaths) {
    std::string stage;
    try {
      auto table = std::make_shared<TConfigTable>();
      LoadPaths(table, dataPaths, stage);
      return table;
    } catch (const std::exception& e) {
      std::string firstPath = dataPaths.empty() ? std::string() : dataPaths.front();
      vn::Log::Error("Load Config Error: " + firstPath + " # " + ConfigError::Describe(e) + Trace(stage));
      return nullptr;
    }
  }

  /// Clears every table in configList and empties it; the slots keep their (now empty) tables.
  static void UnLoad();

 private:
  static void LoadPaths(const std::shared_ptr<IConfigDataTable>& table, const std::vector<std::string>& dataPaths,
                        std::string& stage);
  static std::string Trace(const std::string& stage);
};
