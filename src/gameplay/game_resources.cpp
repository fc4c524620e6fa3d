/*
 * Holds one shared set of look-up tables and answers by key without inserting anything. Templates,
 * materials, masks and clips go through FindOr, which turns a missing key into a null value. Turn
 * data and songs come back as pointers into the maps, so they must not be kept across Clear.
 */
#include "gameplay/game_resources.h"

#include "gameplay/ball_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

GameResources& GameResources::Instance() {
  static GameResources instance;
  return instance;
}

namespace {
template <class Map, class Key>
auto FindOr(const Map& map, const Key& key) -> typename Map::mapped_type {
  auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

BallBase* GameResources::GetBallTemplate(int32_t id) const { return FindOr(playerBalls, id); }
std::shared_ptr<vn::Material> GameResources::GetMaterial(const std::string& name) const { return FindOr(materials, name); }
std::shared_ptr<vn::Sprite> GameResources::GetMask(const std::string& name) const { return FindOr(imgMasks, name); }
std::shared_ptr<vn::AudioClip> GameResources::GetSfx(const std::string& name) const { return FindOr(sfx, name); }

const MusicLevelsData* GameResources::GetMusicLevel(int32_t levelId) const {
  auto it = musicLevelsData.find(levelId);
  return it == musicLevelsData.end() ? nullptr : &it->second;
}

const GameResources::Song* GameResources::GetSong(int32_t musicId) const {
  auto it = musicsData.find(musicId);
  return it == musicsData.end() ? nullptr : &it->second;
}

bool GameResources::AdoptBallTemplate(std::unique_ptr<vn::GameObject> root) {
  if (!root) return false;
  auto* ball = root->GetComponentInChildren<BallBase>(true);
  if (!ball) return false;
  // emplace leaves an existing entry alone: a second tree with id 3 is still owned and reported as
  // adopted, but the first stays filed.
  playerBalls.emplace(ball->id, ball);
  owned_.push_back(std::move(root));
  return true;
}

void GameResources::Clear() {
  // The raw template pointers go before owned_ destroys the trees they may point into.
  playerBalls.clear();
  materials.clear();
  imgMasks.clear();
  musicLevelsData.clear();
  musicsData.clear();
  sfx.clear();
  owned_.clear();
}
