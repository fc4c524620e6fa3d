/*
 * Turns level files into playable level objects and fills the registry that level play reads from.
 * Load reads a file and hands its text to FromText, which builds the object tree, insists on a
 * LevelController at the root and then handles the optional game mode and music entries. Problems
 * come back as text in the error field, with no level set. LoadBeatTemplates is a separate path
 * that registers beat prefabs by id.
 */
#include "gameplay/level_template_file.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/config_variables.h"
#include "config/m_cache_data.h"
#include "gameplay/ball_base.h"
#include "gameplay/level_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/prefab.h"
#include "platform/storage/atomic_file.h"

LevelTemplateFile::Loaded LevelTemplateFile::Load(const std::string& file, vn::PrefabAssets* assets,
                                                  MCacheData& registry) {
  std::string text, why;
  if (!vn::AtomicFile::ReadFile(file, text, &why)) {
    Loaded out;
    out.error = why;
    return out;
  }
  return FromText(text, file, assets, registry);
}

// All checks on the music data come before the first write to the registry, so a rejected file
// leaves no music entries behind.
LevelTemplateFile::Loaded LevelTemplateFile::FromText(const std::string& text, const std::string& file,
                                                      vn::PrefabAssets* assets, MCacheData& registry) {
  Loaded out;
  std::string why;
  nlohmann::json doc;
  if (!vn::ParseOutsideJson(text, doc, &why)) {
    out.error = file + ": " + why;
    return out;
  }
  if (!doc.is_object()) {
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
      out.gameMode = static_cast<EGameMode>(vn::WholeNumberFromJson<int>(doc.at("gameMode"), "gameMode", 0, 2));
      out.hasGameMode = true;
    }
    // A music entry already registered for this level wins, and the file's own musicTurns is then
    // ignored.
    if (doc.contains("musicTurns") && !registry.GetMusicLevel(level->id)) {
      MusicLevelsData music;
      music.id = level->id;
      music.idMusic = level->id;
      music.ConverToTurns(doc.at("musicTurns").get<std::string>());
      // Each track becomes a clip: the counts are bounded before anything is allocated for them.
      if (music.turns.size() > static_cast<size_t>(ConfigVariables::MAX_TURNS))
        throw std::invalid_argument("musicTurns has " + std::to_string(music.turns.size()) + " turns; at most " +
                                    std::to_string(ConfigVariables::MAX_TURNS) + " are allowed");
      // Ends up as the highest track named: turns {1, 2} and {4} give 4.
      int tracks = 0;
      for (const auto& turn : music.turns)
        for (int32_t beat : turn) {
          if (beat < 1 || beat > ConfigVariables::MAX_TRACKS)
            throw std::invalid_argument("musicTurns names track " + std::to_string(beat) + "; tracks run from 1 to " +
                                        std::to_string(ConfigVariables::MAX_TRACKS));
          tracks = std::max(tracks, beat);
        }
      // An explicit count replaces the derived one, so a level can have more tracks than its turns
      // name.
      if (auto it = doc.find("tracks"); it != doc.end())
        tracks = vn::WholeNumberFromJson<int>(*it, "tracks", 0, ConfigVariables::MAX_TRACKS);
      // A song already registered is kept. Otherwise each track gets two values per frame: at a
      // rate of 48000 that is 9600 values, or 4800 frames.
      if (!registry.GetSong(music.idMusic)) {
        MusicData song(music.idMusic, root->name, {});
        // A tenth of a second of silence per track: the tracks loop and are faded like real ones.
        for (int k = 1; k <= tracks; ++k)
          song.audios.push_back(std::make_shared<vn::AudioClip>("track_" + std::to_string(k),
                                                                std::vector<float>(2 * vn::MIXER_SAMPLE_RATE / 10)));
        registry.musicsData.emplace(song.id, std::move(song));
      }
      registry.musicLevelsData.emplace(music.id, std::move(music));
    }
  } catch (const std::exception& e) {
    out.error = file + ": " + e.what();
    return out;
  }
  // Ownership passes on only here; on each earlier return the unique_ptr destroys the partly
  // checked level.
  out.level = std::shared_ptr<vn::GameObject>(std::move(root));
  return out;
}

// Returns how many templates were newly registered, not how many were found.
int LevelTemplateFile::LoadBeatTemplates(vn::ResourceStore& store, const std::string& folder,
                                         MCacheData& registry) {
  int count = 0;
  for (auto& entry : store.LoadAllAs<vn::GameObject>("prefab", folder)) {
    BallBase* ball = entry.second ? entry.second->GetComponent<BallBase>() : nullptr;
    if (!ball) {
      vn::Log::Warning("beat template " + vn::QuoteForLog(entry.first) + " has no beat component");
      continue;
    }
    // The first template with an id stays; a duplicate is neither kept nor counted.
    if (!registry.playerBalls.emplace(ball->id, ball).second) continue;
    // playerBalls stores a bare pointer into the template, so the registry has to hold the object
    // itself as well.
    registry.KeepTemplate(entry.second);
    ++count;
  }
  return count;
}
