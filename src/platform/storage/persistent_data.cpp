/*
 * Works out the data folder anew on each call, the first source with a non-empty answer winning,
 * so a new root counts from the next call.
 */
#include "platform/storage/persistent_data.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/storage/settings.h"

namespace vn {
namespace {

std::mutex gMutex;
std::string gRoot;

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Reached when HOME is unset or empty.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::string PersistentData::Path() {
  {
    // Guards gRoot alone and is released before Settings is asked, so no settings code runs while
    // gMutex is held.
    std::lock_guard lock(gMutex);
    if (!gRoot.empty()) return gRoot;
  }
  std::string configured = Settings::Instance().GetString("persistentDataPath");
  if (!configured.empty()) return configured;
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/vornelle";
  std::string home = HomeDir();
  if (!home.empty()) return home + "/.local/share/vornelle";
  return "vornelle-data";
}

void PersistentData::SetRoot(const std::string& root) {
  std::lock_guard lock(gMutex);
  gRoot = root;
}

}  // namespace vn
