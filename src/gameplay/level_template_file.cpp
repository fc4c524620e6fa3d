#include "gameplay/level_template_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "gameplay/ball_base.h"
#include "gameplay/game_resources.h"
#include "gameplay/level_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/prefab.h"

LevelTemplateFile::Loaded LevelTemplateFile::Load(const std::string& file, vn::PrefabAssets* assets) {
  Loaded out;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out.error = "cannot read " + file;
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.error = file + " is not a JSON object";
    return out;
  }
  std::unique_ptr<vn::GameObject> root = vn::Prefab::FromJson(doc, assets, file, &out.error);
  if (!root) return out;
  LevelController* level = root->GetComponent<LevelController>();
  if (!level) {
    out.error = file + " has no LevelController on its root";
    return out;
  }
  try {
    if (doc.contains("gameMode")) {
      int mode = doc.at("gameMode").get<int>();
      if (mode < 0 || mode > 2) throw std::invalid_argument("gameMode must be 0, 1 or 2");
      out.gameMode = static_cast<EGameMode>(mode);
      out.hasGameMode = true;
    }
    GameResources& resources = GameResources::Instance();
    if (doc.contains("musicTurns") && !resources.GetMusicLevel(level->id)) {
      MusicLevelsData music;
      music.id = level->id;
      music.idMusic = level->id;
      music.ConverToTurns(doc.at("musicTurns").get<std::string>());
      int tracks = 0;
      for (const auto& turn : music.turns)
        for (int32_t beat : turn) tracks = std::max(tracks, beat);
      tracks = doc.value("tracks", tracks);
      if (!resources.GetSong(music.idMusic)) {
        GameResources::Song song;
        song.id = music.idMusic;
        song.name = root->name;
        // A tenth of a second of silence per track: the tracks loop and are faded like real ones.
        for (int k = 1; k <= tracks; ++k)
          song.audios.push_back(std::make_shared<vn::AudioClip>("track_" + std::to_string(k),
                                                                std::vector<float>(2 * vn::MIXER_SAMPLE_RATE / 10)));
        resources.musicsData.emplace(song.id, std::move(song));
      }
      resources.musicLevelsData.emplace(music.id, std::move(music));
    }
  } catch (const std::exception& e) {
    out.error = file + ": " + e.what();
    return out;
  }
  out.level = std::shared_ptr<vn::GameObject>(std::move(root));
  return out;
}

int LevelTemplateFile::LoadBeatTemplates(vn::ResourceStore& store, const std::string& folder) {
  int count = 0;
  for (auto& entry : store.LoadAllAs<vn::GameObject>("prefab", folder)) {
    BallBase* ball = entry.second ? entry.second->GetComponent<BallBase>() : nullptr;
    if (!ball) {
      vn::Log::Warning("beat template " + entry.first + " has no beat component");
      continue;
    }
    if (GameResources::Instance().playerBalls.emplace(ball->id, ball).second) ++count;
  }
  return count;
}
