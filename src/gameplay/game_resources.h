#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/music_levels_data.h"

namespace vn {
class AudioClip;
class GameObject;
class Material;
class Sprite;
}  // namespace vn
class BallBase;

/// What level play looks up by key: beat templates by id, line materials, mask pictures, the levels' turn data,
/// songs and effect clips. The resource cache fills it once it has loaded; tests and tools fill it by hand.
/// Look-ups of a missing key give null.
class GameResources {
 public:
  struct Song {
    int32_t id = 0;
    std::string name;
    std::vector<std::shared_ptr<vn::AudioClip>> audios;  ///< the beat tracks, track k at index k - 1
  };

  static GameResources& Instance();

  std::map<int32_t, BallBase*> playerBalls;  ///< beat templates by BallBase::id (not owned unless adopted)
  std::map<std::string, std::shared_ptr<vn::Material>> materials;
  std::map<std::string, std::shared_ptr<vn::Sprite>> imgMasks;
  std::map<int32_t, MusicLevelsData> musicLevelsData;  ///< by level id
  std::map<int32_t, Song> musicsData;                  ///< by music id
  std::map<std::string, std::shared_ptr<vn::AudioClip>> sfx;

  BallBase* GetBallTemplate(int32_t id) const;
  std::shared_ptr<vn::Material> GetMaterial(const std::string& name) const;
  std::shared_ptr<vn::Sprite> GetMask(const std::string& name) const;
  const MusicLevelsData* GetMusicLevel(int32_t levelId) const;
  const Song* GetSong(int32_t musicId) const;
  std::shared_ptr<vn::AudioClip> GetSfx(const std::string& name) const;

  /// Keeps a loaded beat template alive and files it under its id (the first one of an id wins).
  /// Returns false when the tree has no BallBase.
  bool AdoptBallTemplate(std::unique_ptr<vn::GameObject> root);
  void Clear();

 private:
  std::vector<std::unique_ptr<vn::GameObject>> owned_;
};
