/*
 * Fills the static table slots from a fixed list of data paths, one path per table. Each load goes
 * through LoadPaths, which also registers the table in configList, the map UnLoad later walks. The
 * stage text is updated before each step, so an error line can tell which one was running.
 */
#include "config/av_config_manager.h"

AvConfigManager& AvConfigManager::Instance() {
  static AvConfigManager instance;
  return instance;
}

const std::vector<std::string>& AvConfigManager::DataPaths() {
  // LoadAll picks these by position, so reordering them here without changing it would feed a
  // table another table's file.
  static const std::vector<std::string> paths = {"Datas/items_shop",   "Datas/user_info",           "Datas/list_music",
                                                 "Datas/localization", "Datas/music_levels_config", "Datas/hint_skill",
                                                 "Datas/list_sfx",     "Datas/achivement_config"};
  return paths;
}

void AvConfigManager::LoadAll() {
  const auto& paths = DataPaths();
  vn::Log::Warning("log data config");
  LoadDataConfig(S_ItemShopConfig, {paths[0]});
  LoadDataConfig(S_UserConfig, {paths[1]});
  LoadDataConfig(S_ListMusicConfig, {paths[2]});
  LoadDataConfig(S_LocalizationConfig, {paths[3]});
  LoadDataConfig(S_MusicLevelsConfig, {paths[4]});
  LoadDataConfig(S_HintSkillConfig, {paths[5]});
  LoadDataConfig(S_SfxConfig, {paths[6]});
  LoadDataConfig(S_AchivementsConfig, {paths[7]});
  // Set even when some tables failed, since LoadDataConfig logs exceptions derived from
  // std::exception and returns normally.
  IsInit = true;
}

void AvConfigManager::UnLoad() {
  for (auto& [path, table] : configList)
    if (table) table->Clear();
  configList.clear();
}

void AvConfigManager::LoadPaths(const std::shared_ptr<IConfigDataTable>& table,
                                const std::vector<std::string>& dataPaths, std::string& stage) {
  table->BeginLoadAppend();
  for (const auto& path : dataPaths) {
    stage = "loading " + path;
    table->LoadFromAssetPath(path);
    // Reached only when the load did not throw, so this call does not register a failed path.
    configList[path] = table;
  }
  stage = "building the index";
  table->EndLoadAppend();  // builds the index once, over the rows of every path
}

std::string AvConfigManager::Trace(const std::string& stage) {
  return stage.empty() ? std::string() : " (while " + stage + ")";
}
