#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vn {
class AudioClip;
}

/// One song of the game: the beat tracks of a music id, in the order they were loaded (track k at k - 1).
class MusicData {
 public:
  int32_t id = 0;  ///< ID of the music list
  std::string name;
  std::vector<std::shared_ptr<vn::AudioClip>> audios;

  MusicData() = default;
  MusicData(int32_t musicId, std::string musicName, std::vector<std::shared_ptr<vn::AudioClip>> tracks);

  int32_t Id() const { return id; }
  void SetId(int32_t value) { id = value; }
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  std::vector<std::shared_ptr<vn::AudioClip>>& Audios() { return audios; }
  const std::vector<std::shared_ptr<vn::AudioClip>>& Audios() const { return audios; }
  void SetAudios(std::vector<std::shared_ptr<vn::AudioClip>> value) { audios = std::move(value); }
};
