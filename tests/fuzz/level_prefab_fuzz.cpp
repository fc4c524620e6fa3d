// Feeds arbitrary text to the level file reader, which is the prefab reader plus the level's own keys
// (gameMode, musicTurns, tracks): a read either gives a level with no error or no level with an error;
// anything else (a crash, a sanitizer report, a huge allocation, a broken invariant) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/game_components.h"
#include "fuzz_check.h"
#include "config/m_cache_data.h"
#include "gameplay/level_template_file.h"
#include "platform/core/log.h"
#include "platform/engine/platform_components.h"
#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"

using vnfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    // Bad input logs on every run; a level above Error keeps the console for the fuzzer's own output.
    vn::Log::SetConsoleLevel(static_cast<vn::LogLevel>(static_cast<int>(vn::LogLevel::Error) + 1));
    vn::RegisterPlatformComponents();
    RegisterGameComponents();
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);

  MCacheData registry;  // each input starts from nothing
  LevelTemplateFile::Loaded loaded = LevelTemplateFile::FromText(text, "fuzz.json", nullptr, registry);
  Check((loaded.level != nullptr) == loaded.error.empty());

  // Any object tree, not only a level: the component field tables are the reader's widest surface.
  std::string error;
  std::unique_ptr<vn::GameObject> object = vn::Prefab::FromText(text, nullptr, "fuzz.json", &error);
  Check((object != nullptr) == error.empty());
  return 0;
}
