/*
 * Looks up the cache's maps by id or name without ever adding to them, so a missing key gives null
 * and leaves the map unchanged. It also holds the template roots that the maps refer to by bare
 * pointer.
 */
#include "config/m_cache_data.h"

#include "gameplay/ball_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"

MCacheData::MCacheData() = default;
MCacheData::~MCacheData() = default;

namespace {
// Returns the value by copy, which for a shared_ptr adds an owner: the asset outlives its map
// entry while the caller holds it.
template <class Map, class Key>
auto FindOr(const Map& map, const Key& key) -> typename Map::mapped_type {
  auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Points into the map instead of copying a whole song or level; valid until that entry is erased.
template <class Map, class Key>
auto FindPointer(const Map& map, const Key& key) -> const typename Map::mapped_type* {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

BallBase* MCacheData::GetBallTemplate(int32_t id) const { return FindOr(playerBalls, id); }
std::shared_ptr<vn::Sprite> MCacheData::GetBallPicture(int32_t id) const {
  BallBase* ball = GetBallTemplate(id);
  // A missing template and a template without a sprite renderer both end in null.
  auto* renderer = ball ? ball->GetComponentInChildren<vn::SpriteRenderer>(true) : nullptr;
  return renderer ? renderer->sprite : nullptr;
}
std::shared_ptr<vn::Material> MCacheData::GetMaterial(const std::string& name) const { return FindOr(materials, name); }
std::shared_ptr<vn::Sprite> MCacheData::GetMask(const std::string& name) const { return FindOr(imgMasks, name); }
std::shared_ptr<vn::AudioClip> MCacheData::GetSfx(const std::string& name) const { return FindOr(sfx, name); }
const ::MusicLevelsData* MCacheData::GetMusicLevel(int32_t levelId) const {
  return FindPointer(musicLevelsData, levelId);
}
const MusicData* MCacheData::GetSong(int32_t musicId) const { return FindPointer(musicsData, musicId); }

void MCacheData::KeepTemplate(std::shared_ptr<vn::GameObject> root) {
  // Does not check for duplicates; callers pass a root once, after it was filed.
  if (root) templates_.push_back(std::move(root));
}
