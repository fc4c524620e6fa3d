/*
 * Reads the game scene from its JSON resource and adds it to a scene only when the file has no
 * detected faults. Two checks feed one list: a walk over the JSON finds unknown component types,
 * and a temporary log sink picks up the prefab reader's warnings about references. Load joins
 * whatever they found into one error message and returns null, leaving the target scene untouched.
 * Component types have to be registered before Load, since the walk looks them up in the registry.
 */
#include "app/game_scene.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/component_type.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"

namespace app {

namespace {

/// The prefab reader reports unresolved references and unknown component types as warnings and goes on;
/// for the game scene they are faults of the file, so they are collected while it is read.
class SceneFaults {
 public:
  // The sink captures this, so copying is disabled and the destructor removes it. Faults are
  // gathered only during the object's lifetime.
  explicit SceneFaults(std::string prefix) : prefix_(std::move(prefix)) {
    sinkId_ = vn::Log::AddSink([this](vn::LogLevel level, const std::string& line) {
      // Only warnings that begin with this file's prefix count; other log lines pass by.
      if (level != vn::LogLevel::Warning || line.rfind(prefix_, 0) != 0) return;
      for (const char* fault : {"reference path not found", "unknown component type", "no component of the wanted type"})
        if (line.find(fault) != std::string::npos) faults_.push_back(line.substr(prefix_.size()));
    });
  }
  ~SceneFaults() { vn::Log::RemoveSink(sinkId_); }
  SceneFaults(const SceneFaults&) = delete;
  SceneFaults& operator=(const SceneFaults&) = delete;

  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  std::string prefix_;
  std::vector<std::string> faults_;
  int sinkId_ = 0;
};

/// Every component type the file names, checked with the path of its object, so a misspelt type is reported
/// where it is instead of being left out.
void FindUnknownComponents(const nlohmann::json& object, const std::string& path, std::vector<std::string>& faults) {
  if (!object.is_object()) return;
  if (auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
    for (const auto& c : *comps) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      const std::string type = c["type"].get<std::string>();
      const vn::ComponentType* known = vn::ComponentRegistry::Find(type);
      // A type that is registered but has no create function cannot be built from a file, so it is
      // reported too.
      if (!known || !known->create) faults.push_back("unknown component type '" + type + "' at '" + path + "'");
    }
  }
  if (auto children = object.find("children"); children != object.end() && children->is_array()) {
    for (const auto& child : *children) {
      // Paths leave out the root, so a fault reads like 'Menu/Button'. A child without a name
      // appears as "GameObject".
      const std::string name = child.is_object() ? child.value("name", std::string("GameObject")) : "?";
      FindUnknownComponents(child, path.empty() ? name : path + "/" + name, faults);
    }
  }
}

// Logs the text even when the caller passed no error string; the null result lets Load return
// straight from the call.
vn::GameObject* Fail(std::string* error, const std::string& text) {
  vn::Log::Error(text);
  if (error) *error = text;
  return nullptr;
}

}  // namespace

vn::GameObject* GameScene::Load(vn::Scene& scene, std::string* error, vn::ResourceStore* store) {
  // A null store means the shared instance.
  vn::ResourceStore& resources = store ? *store : vn::ResourceStore::Instance();
  const std::string file = resources.FindFile("text", RESOURCE_PATH);
  if (file.empty())
    return Fail(error, std::string("game scene: no scene file '") + RESOURCE_PATH + ".json' under " + resources.Root());
  std::shared_ptr<std::string> text = resources.LoadText(RESOURCE_PATH);
  if (!text) return Fail(error, "game scene: cannot read " + file);

  std::vector<std::string> faults;
  // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next line.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) return Fail(error, "game scene: " + file + " is not valid JSON");
  FindUnknownComponents(json, "", faults);

  std::unique_ptr<vn::GameObject> root;
  std::string readError;
  {
    // Limited to this block so that the sink goes as soon as the prefab is read; its faults must
    // be copied out before then.
    SceneFaults watch("prefab " + file + ": ");
    root = vn::Prefab::FromJson(json, &resources, file, &readError);
    for (const std::string& fault : watch.Faults())
      if (fault.find("unknown component type") == std::string::npos) faults.push_back(fault);
  }
  if (!root) return Fail(error, "game scene: " + readError);
  // Returning here also frees the finished object tree, because root still owns it.
  if (!faults.empty()) {
    std::string all = "game scene " + file + ": ";
    for (size_t i = 0; i < faults.size(); ++i) all += (i ? "; " : "") + faults[i];
    return Fail(error, all);
  }
  // Ownership passes to the scene, and the returned pointer is only borrowed.
  return scene.AdoptRoot(std::move(root));
}

}  // namespace app
