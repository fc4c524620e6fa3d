#include "config/tables_check.h"

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>

#include "config/av_config_manager.h"
#include "config/config_error.h"
#include "config/config_text_loader.h"
#include "platform/core/log_capture.h"

namespace {

struct Slot {
  std::string path;
  std::shared_ptr<IConfigDataTable> table;
  bool loaded;
  int count;
};

template <class T>
Slot Describe(const std::string& path, const std::shared_ptr<T>& table) {
  return {path, table, table && table->isLoaded(), table ? table->count() : 0};
}

}  // namespace

TablesCheck::Result TablesCheck::Run(const std::string& folder) {
  Result result;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    result.lines.push_back("tables check: " + folder + " is not a folder");
    return result;
  }

  // A resources folder (holding Datas/) serves as well as the data folder itself.
  std::string dataFolder = folder;
  if (std::filesystem::is_directory(std::filesystem::path(folder) / "Datas", ec))
    dataFolder = (std::filesystem::path(folder) / "Datas").string();

  vn::LogCapture capture(false);
  ConfigTextLoader::SetSource(ConfigTextLoader::FromFolder(dataFolder));
  AvConfigManager::LoadAll();
  ConfigTextLoader::ResetSource();

  using M = AvConfigManager;
  const auto& paths = M::DataPaths();
  const Slot slots[] = {
      Describe(paths[0], M::S_ItemShopConfig),    Describe(paths[1], M::S_UserConfig),
      Describe(paths[2], M::S_ListMusicConfig),   Describe(paths[3], M::S_LocalizationConfig),
      Describe(paths[4], M::S_MusicLevelsConfig), Describe(paths[5], M::S_HintSkillConfig),
      Describe(paths[6], M::S_SfxConfig),         Describe(paths[7], M::S_AchivementsConfig),
  };

  // What the start-up refuses beyond loading: the same filing code, so the checker cannot pass data the
  // game stops at. Index = the slot it belongs to.
  std::string refused[std::size(slots)];
  auto startUpCheck = [&](size_t index, const std::function<void()>& check) {
    if (!slots[index].loaded) return;
    try {
      check();
    } catch (const std::exception& e) {
      refused[index] = ConfigError::Describe(e);
    }
  };
  startUpCheck(3, [] {
    std::unordered_map<std::string, LocalizationData> texts;
    M::S_LocalizationConfig->FileTextsByKey(texts);
  });
  startUpCheck(4, [] {
    std::map<int32_t, MusicLevelsData> turns;
    M::S_MusicLevelsConfig->FileTurnsByLevel(turns);
  });
  startUpCheck(5, [] {
    std::map<int32_t, HintSkillData> hints;
    M::S_HintSkillConfig->FileHintsByLevel(hints);
  });

  result.ok = true;
  for (size_t index = 0; index < std::size(slots); ++index) {
    const Slot& slot = slots[index];
    std::string name = slot.table ? slot.table->GetName() : std::string("(no table)");
    std::string errorLine;
    for (const auto& line : capture.Lines())
      if (line.text.rfind("Load Config Error:" + name + ", ", 0) == 0) errorLine = line.text;
    if (!errorLine.empty() || !slot.loaded) {
      result.ok = false;
      result.lines.push_back(errorLine.empty() ? "Load Config Error:" + name + ", not loaded" : errorLine);
      continue;
    }
    if (!refused[index].empty()) {
      result.ok = false;
      result.lines.push_back(name + " is refused at start-up: " + refused[index]);
      continue;
    }
    // Every table here is one the game reads at start-up; empty, it runs without a shop, texts or levels
    // (a file with line ends the parser does not split would look like this too).
    if (slot.count == 0) result.ok = false;
    result.lines.push_back(name + " " + std::to_string(slot.count) + (slot.count == 1 ? " row" : " rows") +
                           (slot.count == 0 ? " (empty: the game needs its rows)" : ""));
  }
  return result;
}
