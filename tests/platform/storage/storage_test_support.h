#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/device/device.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/settings.h"
#include "support/temp_folder.h"

namespace vntest {

/// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name.c_str())) old_ = old;
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

/// Points the persistent folder at a temp folder and clears test state of the device and settings.
class ScopedPersistentFolder {
 public:
  ScopedPersistentFolder() {
    vn::PersistentData::SetRoot(folder.Path());
    vn::Device::ResetForTests();
  }
  ~ScopedPersistentFolder() {
    vn::PersistentData::SetRoot("");
    vn::Device::ResetForTests();
    vn::Settings::Instance().ClearOverrides();
  }
  TempFolder folder;
};

}  // namespace vntest
