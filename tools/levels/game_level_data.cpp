/*
 * Gathers what a level check needs from a data folder: template files by level id, rows of the
 * config tables, and song data. Load stops with an error only when the Resources folder is
 * missing; faults found after that are added to a list and reading goes on. Table rows are copied
 * into plain maps, so the game's global tables can be unloaded before Load returns.
 */
#include "levels/game_level_data.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "config/av_config_manager.h"
#include "config/config_text_loader.h"
#include "config/hint_skill_config.h"
#include "config/list_music_config.h"
#include "config/music_levels_config.h"
#include "platform/core/log_capture.h"
#include "platform/storage/atomic_file.h"

namespace levels {

namespace fs = std::filesystem;

// Parsing runs with exceptions turned off, so a missing file and broken JSON both come back as a
// discarded value that callers must test for.
nlohmann::json GameLevelData::ReadJson(const std::string& file) {
  std::string text;
  if (!vn::AtomicFile::ReadFile(file, text)) return nlohmann::json::value_t::discarded;
  return nlohmann::json::parse(text, nullptr, false);
}

// Expects a fresh object, since the maps and the problem list are added to and not cleared. The
// error pointer must not be null.
bool GameLevelData::Load(const std::string& data, std::string* error) {
  resources = (fs::path(data) / "Resources").string();
  std::error_code ec;
  if (!fs::is_directory(resources, ec)) {
    *error = resources + " is not a folder";
    return false;
  }
  // Templates are keyed by the id they carry, the first of an id winning, as the game's cache does.
  auto scan = [&](const std::string& folder, std::map<int32_t, std::string>& into) {
    const fs::path dir = fs::path(resources) / folder;
    std::vector<fs::path> files;
    // A folder that cannot be opened yields no entries here instead of throwing.
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same file win a repeated id on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      nlohmann::json doc = ReadJson(file.string());
      // Stays at -1 for an unreadable file, a missing LevelController or a missing id, and is then
      // reported below.
      int32_t id = -1;
      if (!doc.is_discarded())
        for (const auto& c : doc.value("components", nlohmann::json::array()))
          if (c.value("type", std::string()) == "LevelController") id = c.value("fields", nlohmann::json::object()).value("id", -1);
      if (id < 0) {
        problems.push_back(folder + "/" + file.filename().string() + " is not a level template");
        continue;
      }
      // If a.json and b.json both carry id 7, emplace keeps a.json and b.json is reported.
      if (!into.emplace(id, file.string()).second)
        problems.push_back(folder + "/" + file.filename().string() + " repeats level id " + std::to_string(id));
    }
  };
  scan(LevelsFolder(), levelFiles);
  scan(HintsFolder(), hintFiles);

  // The rows as the game's own tables load them.
  vn::LogCapture capture(false);
  // The source must be set before LoadAll and is put back right after it.
  ConfigTextLoader::SetSource(ConfigTextLoader::FromFolder((fs::path(resources) / "Datas").string()));
  AvConfigManager::LoadAll();
  ConfigTextLoader::ResetSource();
  for (const auto& line : capture.Lines())
    if (line.level == vn::LogLevel::Error) problems.push_back(line.text);
  if (auto table = AvConfigManager::S_MusicLevelsConfig)
    for (const auto& row : table->GetAllItem())
      if (!musicRows.emplace(row->ID_LEVEL, MusicRow{row->ID_MUSIC, row->TURNS}).second)
        problems.push_back("the music-levels table has level " + std::to_string(row->ID_LEVEL) + " twice");
  if (auto table = AvConfigManager::S_HintSkillConfig)
    for (const auto& row : table->GetAllItem())
      if (!hintRows.emplace(row->ID_LEVEL, row->TURNS).second)
        problems.push_back("the hint table has level " + std::to_string(row->ID_LEVEL) + " twice");
  // A set merges repeated ids without reporting them, unlike the two maps above.
  if (auto table = AvConfigManager::S_ListMusicConfig)
    for (const auto& row : table->GetAllItem()) musicList.insert(row->ID);
  AvConfigManager::UnLoad();

  std::string songError;
  if (!songs.Load(resources, &songError)) problems.push_back(songError);
  return true;
}

}  // namespace levels
