/*
 * Turns a JSON prefab into a detached object tree and back. Loading goes through ReadObject, which
 * builds the tree depth first and lets each field read itself with the shared PrefabReader; a
 * field that refers to another object can defer its lookup until the whole tree stands. FromJson
 * therefore sets the root first and then runs the deferred steps. Saving walks the tree with a
 * PrefabWriter, which can turn references into paths from the root. Unknown types and fields are
 * skipped with a warning, while a thrown error makes the load return null.
 */
#include "platform/scene/prefab.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_math.h"
#include "platform/core/log.h"
#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component_type.h"

namespace vn {

using nlohmann::json;

void PrefabReader::RunDeferred() {
  // Steps may not add more steps; take them in order.
  auto steps = std::move(deferred_);
  // A moved-from vector is valid but its content is unspecified, so it is emptied by hand. A step
  // deferred during the loop lands here and is not run by this call.
  deferred_.clear();
  for (auto& step : steps) step(*this);
}

// The text names values from the file (component types, field names, paths): one escaped line.
void PrefabReader::Warn(const std::string& text) {
  Log::Warning("prefab " + QuoteForLog(source_) + ": " + QuoteForLog(text, 240));
}

// Climbs from the object to the root and joins the parts in reverse. The root itself gives ".",
// while null or an object outside the prefab gives an empty string.
std::string PrefabWriter::PathOf(const GameObject* object) const {
  if (!object) return "";
  std::vector<std::string> parts;
  for (const GameObject* o = object; o && o != &root_; o = o->parent()) {
    const GameObject* p = o->parent();
    if (!p) return "";  // outside this prefab
    int sameName = 0;
    for (const auto& sibling : p->children())
      if (sibling->name == o->name) ++sameName;
    // A name is used only if it is unique among the siblings and cannot be misread as a path or an
    // index. Two siblings called Button at places 1 and 3 are written as #1 and #3.
    parts.push_back(sameName == 1 && o->name.find('/') == std::string::npos && !o->name.empty() && o->name[0] != '#'
                        ? o->name
                        : "#" + std::to_string(o->GetSiblingIndex()));
  }
  std::string path;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path.empty() ? "." : path;
}

namespace {

constexpr int MAX_LAYER = 31;  // the physics layers: one bit each of a 32-bit mask

std::unique_ptr<GameObject> ReadObject(const json& j, PrefabReader& reader, int depth) {
  if (!j.is_object()) throw std::runtime_error("an object entry must be a JSON object");
  // The root is depth 0, so depth 64 still loads and 65 throws, which bounds the recursion.
  if (depth > 64) throw std::runtime_error("objects nested deeper than 64 levels");
  auto obj = std::make_unique<GameObject>(j.value("name", std::string("GameObject")));
  obj->tag = j.value("tag", std::string("Untagged"));
  if (auto it = j.find("layer"); it != j.end())
    obj->layer = WholeNumberFromJson<int>(*it, "layer", 0, MAX_LAYER);
  if (j.contains("position")) obj->transform.SetLocalPosition(j.at("position").get<Vec3>());
  if (j.contains("rotation")) obj->transform.SetLocalRotation(j.at("rotation").get<Quat>());
  if (j.contains("scale")) obj->transform.SetLocalScale(j.at("scale").get<Vec3>());
  if (!j.value("active", true)) obj->SetActive(false);
  if (j.contains("components")) {
    for (const json& cj : j.at("components")) {
      std::string typeName = cj.at("type").get<std::string>();
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (!type || !type->create) {
        reader.Warn("unknown component type '" + typeName + "' on " + obj->name);
        continue;
      }
      std::unique_ptr<Component> c = type->create();
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->SetEnabled(cj.value("enabled", true));
      if (cj.contains("fields")) {
        for (auto it = cj.at("fields").begin(); it != cj.at("fields").end(); ++it) {
          const FieldInfo* f = type->FindField(it.key());
          if (!f) {
            reader.Warn(typeName + " has no field '" + it.key() + "'");
            continue;
          }
          try {
            // Runs before the component is attached and before the object's later components and
            // children exist, so a lookup of another object has to be deferred.
            f->read(*c, it.value(), reader);
          } catch (const std::exception& e) {
            // Wrapped to say which object, component and field failed; FromJson catches it and
            // drops the whole tree.
            throw std::runtime_error(obj->name + "." + typeName + "." + it.key() + ": " + e.what());
          }
        }
      }
      obj->AttachComponent(std::move(c));
    }
  }
  if (j.contains("children"))
    for (const json& child : j.at("children")) obj->AdoptChild(ReadObject(child, reader, depth + 1));
  return obj;
}

// Leaves out what ReadObject fills in by itself: a missing tag reads back as Untagged, a missing
// active or enabled as true.
json WriteObject(const GameObject& obj, PrefabWriter& writer) {
  json j;
  j["name"] = obj.name;
  if (obj.tag != "Untagged") j["tag"] = obj.tag;
  if (obj.layer != 0) j["layer"] = obj.layer;
  if (!obj.activeSelf()) j["active"] = false;
  if (!(obj.transform.LocalPosition() == Vec3{})) j["position"] = obj.transform.LocalPosition();
  if (!(obj.transform.LocalRotation() == Quat{})) j["rotation"] = obj.transform.LocalRotation();
  if (!(obj.transform.LocalScale() == Vec3::One())) j["scale"] = obj.transform.LocalScale();
  if (!obj.components().empty()) {
    json comps = json::array();
    for (const auto& c : obj.components()) {
      json cj;
      cj["type"] = c->Type().name;
      if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
      json fields = json::object();
      for (const FieldInfo& f : c->Type().fields) {
        json v;
        f.write(*c, v, writer);
        fields[f.name] = v;
      }
      if (!fields.empty()) cj["fields"] = fields;
      comps.push_back(cj);
    }
    j["components"] = comps;
  }
  if (obj.childCount() > 0) {
    json children = json::array();
    for (const auto& child : obj.children()) children.push_back(WriteObject(*child, writer));
    j["children"] = children;
  }
  return j;
}

}  // namespace

std::unique_ptr<GameObject> Prefab::FromJson(const json& j, PrefabAssets* assets, const std::string& source,
                                             std::string* error) {
  PrefabReader reader(assets, source);
  try {
    std::unique_ptr<GameObject> root = ReadObject(j, reader, 0);
    // Set before the steps run, as ResolvePath searches from it. A step that throws also ends in
    // the catch below, and the tree is freed.
    reader.SetRoot(root.get());
    reader.RunDeferred();
    return root;
  } catch (const std::exception& e) {
    std::string text = "prefab " + QuoteForLog(source) + ": " + QuoteForLog(e.what(), 240);
    if (error) *error = text;
    Log::Error(text);
    return nullptr;
  }
}

std::unique_ptr<GameObject> Prefab::FromText(const std::string& text, PrefabAssets* assets, const std::string& source,
                                             std::string* error) {
  json j;
  std::string why;
  if (!ParseOutsideJson(text, j, &why)) {
    std::string msg = "prefab " + QuoteForLog(source) + ": " + why;
    if (error) *error = msg;
    Log::Error(msg);
    return nullptr;
  }
  return FromJson(j, assets, source, error);
}

json Prefab::ToJson(const GameObject& root) {
  PrefabWriter writer(root);
  return WriteObject(root, writer);
}

}  // namespace vn
