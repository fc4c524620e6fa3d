/*
 * Teaches the prefab field system to read and write a single clip or a list of clips. The list
 * version hands each element to the single version, so both treat null and bad values alike.
 */
#pragma once
// Prefab fields holding clips: a clip is written as its resource path and loaded through the prefab's assets
// (kind "audio"). Include only in .cpp files that define field tables (this pulls in the JSON library).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/field_table.h"

namespace vn {

template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  // Clips are shared assets, not objects inside the prefab, so there are no references to report
  // and Remap leaves the pointer as it is.
  static constexpr bool kHasRefs = false;
  static void Read(std::shared_ptr<AudioClip>& member, const nlohmann::json& j, PrefabReader& reader) {
    if (j.is_null()) {
      member.reset();
      return;
    }
    // A value of the wrong type clears the member instead of keeping its earlier clip.
    if (!j.is_string()) {
      reader.Warn("an audio clip field needs a resource path or null");
      member.reset();
      return;
    }
    member = reader.Asset<AudioClip>("audio", j.get<std::string>());
  }
  static void Write(const std::shared_ptr<AudioClip>& member, nlohmann::json& j, PrefabWriter&) {
    if (!member) {
      j = nullptr;
      return;
    }
    // A clip made in code has no resource path, so its name is written in its place.
    j = member->resourcePath.empty() ? member->name() : member->resourcePath;
  }
  static void Remap(std::shared_ptr<AudioClip>&, const RefRemap&) {}
};

template <>
struct FieldTraits<std::vector<std::shared_ptr<AudioClip>>> {
  static constexpr bool kHasRefs = false;
  static void Read(std::vector<std::shared_ptr<AudioClip>>& member, const nlohmann::json& j, PrefabReader& reader) {
    member.clear();
    if (!j.is_array()) {
      reader.Warn("an audio clip list field needs an array of resource paths");
      return;
    }
    // One entry per array element, even for null or unusable ones, so indexes match the file:
    // ["A", null, "B"] gives three entries with the middle one null.
    member.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<std::shared_ptr<AudioClip>>::Read(member[i], j[i], reader);
  }
  static void Write(const std::vector<std::shared_ptr<AudioClip>>& member, nlohmann::json& j, PrefabWriter& writer) {
    j = nlohmann::json::array();
    for (const auto& clip : member) {
      nlohmann::json e;
      FieldTraits<std::shared_ptr<AudioClip>>::Write(clip, e, writer);
      j.push_back(std::move(e));
    }
  }
  static void Remap(std::vector<std::shared_ptr<AudioClip>>&, const RefRemap&) {}
};

}  // namespace vn
