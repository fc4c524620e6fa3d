#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/game_object.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/preferences.h"
#include "platform/storage/storage_test_support.h"
#include "services/local_notification.h"
#include "support/engine_fixture.h"

namespace vntest {

/// A scene and frame loop whose persistent folder, preferences and notification schedule live in a
/// temporary folder of the test's own.
class ServicesTest : public EngineTest {
 protected:
  ScopedPersistentFolder persistent;

  void SetUp() override {
    vn::Preferences::Instance().Open(persistent.folder / "prefs.json");
    LocalNotification::SetService(nullptr);
  }
  void TearDown() override {
    while (!scene.roots().empty()) scene.DestroyImmediate(scene.roots().front().get());
    LocalNotification::SetService(nullptr);
    vn::Preferences::Instance().Open(persistent.folder / "prefs.json");
  }

  std::string Path(const std::string& name) const { return persistent.folder / name; }

  template <class T>
  T* Make(const std::string& name) {
    return scene.CreateObject(name)->AddComponent<T>();
  }

  /// The analytics file's events, oldest first.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::string text;
    if (!vn::AtomicFile::ReadFile(Path("AnalyticsEvents.jsonl"), text)) return out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    return out;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : Events()) out.push_back(e["event"].get<std::string>());
    return out;
  }
  /// Entries of the persistent folder that were set aside as not parsing.
  std::vector<std::string> SetAside() const {
    std::vector<std::string> out;
    for (const std::string& name : persistent.folder.List())
      if (name.find(".broken-") != std::string::npos) out.push_back(name);
    return out;
  }
};

}  // namespace vntest
