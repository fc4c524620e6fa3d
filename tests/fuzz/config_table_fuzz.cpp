// Feeds arbitrary text to every config table: a load either succeeds with consistent look-ups or raises a
// ConfigError; anything else (a crash, a sanitizer report, a broken invariant) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/achivement_config.h"
#include "config/config_error.h"
#include "config/config_map.h"
#include "config/hint_skill_config.h"
#include "config/item_shop_config.h"
#include "config/list_music_config.h"
#include "config/localization_config.h"
#include "config/music_levels_config.h"
#include "config/sfx_config.h"
#include "config/user_config.h"
#include "fuzz_check.h"
#include "platform/core/log.h"

namespace {

using vnfuzz::Check;

template <class Table, class KeyOf>
void Exercise(std::string_view text, KeyOf keyOf) {
  Table table;
  bool loaded = false;
  try {
    table.LoadFromString(text);
    loaded = true;
  } catch (const ConfigError&) {
    Check(table.count() == 0 && !table.isLoaded());  // a failed text adds nothing
  }
  if (!loaded) return;
  Check(table.isLoaded());
  for (const auto& row : table.GetAllItem()) {
    auto first = table.GetItem(keyOf(*row));
    Check(first != nullptr && keyOf(*first) == keyOf(*row));
    auto all = table.template FindRecordsByIndex<int>(Table::KEY_FIELD, keyOf(*row));
    Check(!all.empty() && all.front() == first);
  }
  // Appending the same text again doubles the rows and keeps the first row of each key.
  const int count = table.count();
  table.BeginLoadAppend();
  table.LoadFromString(text);
  table.EndLoadAppend();
  Check(table.count() == 2 * count);
  for (const auto& row : table.GetAllItem()) Check(table.GetItem(keyOf(*row)) != nullptr);
  table.Clear();
  Check(table.count() == 0 && table.GetItem(0) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Bad input logs on every run; a level above Error keeps the console for the fuzzer's own output.
  static const bool quiet =
      (vn::Log::SetConsoleLevel(static_cast<vn::LogLevel>(static_cast<int>(vn::LogLevel::Error) + 1)), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto id = [](const auto& row) { return row.ID; };
  auto level = [](const auto& row) { return row.ID_LEVEL; };
  Exercise<ItemShopConfig>(text, id);
  Exercise<UserConfig>(text, id);
  Exercise<ListMusicConfig>(text, id);
  Exercise<LocalizationConfig>(text, id);
  Exercise<MusicLevelsConfig>(text, level);
  Exercise<HintSkillConfig>(text, level);
  Exercise<SfxConfig>(text, id);
  Exercise<AchivementConfig>(text, id);
  Exercise<ConfigMap>(text, [](const auto& row) { return row.NoteID; });
  return 0;
}
