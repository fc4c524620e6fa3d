/*
 * Builds the list of usable songs from the JSON manifest or, if that cannot be opened, from the
 * tab-separated music list. Both routes fill the same vector, which is then sorted by id, stripped
 * of songs without tracks and checked for a packaged song. The level lookup relies on that check,
 * so Load must have succeeded before ForLevel is called.
 */
#include "levels/song_catalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace levels {

namespace fs = std::filesystem;

namespace {

// The songs the game packages, as its cache loads them at start.
const int32_t PACKAGED[] = {8, 25, 9, 10, 11};

bool IsPackaged(int32_t id) { return std::find(std::begin(PACKAGED), std::end(PACKAGED), id) != std::end(PACKAGED); }

}  // namespace

bool SongCatalog::Load(const std::string& resources, std::string* error) {
  songs_.clear();
  const fs::path manifest = fs::path(resources) / "Sounds" / "MusicSounds" / "songs.json";
  std::ifstream in(manifest);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    // A manifest that opens but does not parse fails the load; the music list is not tried.
    if (doc.is_discarded() || !doc.contains("songs")) {
      *error = manifest.string() + " is not a songs manifest";
      return false;
    }
    for (const auto& s : doc["songs"]) {
      Song song;
      song.id = s.value("id", 0);
      song.name = s.value("name", std::string());
      // A missing track list counts as 0, which drops the song below.
      song.tracks = s.contains("tracks") ? static_cast<int>(s["tracks"].size()) : 0;
      // The manifest's own flag wins over the built-in ids.
      song.packaged = s.value("packaged", IsPackaged(song.id));
      songs_.push_back(song);
    }
    source_ = manifest.string();
  } else {
    const fs::path list = fs::path(resources) / "Datas" / "list_music.txt";
    std::ifstream rows(list);
    if (!rows) {
      *error = "neither " + manifest.string() + " nor " + list.string() + " can be read";
      return false;
    }
    std::string line;
    std::getline(rows, line);  // header
    while (std::getline(rows, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line.rfind("//", 0) == 0) continue;
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      Song song;
      song.id = std::stoi(line.substr(0, tab));
      // The name is everything after the first tab, and also serves as the folder name below.
      song.name = line.substr(tab + 1);
      song.packaged = IsPackaged(song.id);
      song.tracks = 5;
      const fs::path folder = fs::path(resources) / "Sounds" / "MusicSounds" / "Locals" / song.name;
      std::error_code ec;
      if (song.packaged && fs::is_directory(folder, ec)) {
        int found = 0;
        for (const auto& f : fs::directory_iterator(folder, ec))
          if (f.path().extension() == ".ogg" || f.path().extension() == ".wav") ++found;
        // An empty or unreadable folder leaves the default of 5.
        if (found > 0) song.tracks = found;
      }
      songs_.push_back(song);
    }
    source_ = list.string() + " (track counts from the packaged folders, else 5)";
  }
  // Sorting makes the level-to-song assignment independent of the order in the source.
  std::sort(songs_.begin(), songs_.end(), [](const Song& a, const Song& b) { return a.id < b.id; });
  songs_.erase(std::remove_if(songs_.begin(), songs_.end(), [](const Song& s) { return s.tracks <= 0; }), songs_.end());
  // Guarantees that neither modulo in ForLevel divides by zero.
  if (std::none_of(songs_.begin(), songs_.end(), [](const Song& s) { return s.packaged; })) {
    *error = "no packaged song with tracks: levels 1 to 5 need one";
    return false;
  }
  return true;
}

// The pointer refers into songs_, so another Load invalidates it; null means the id is unknown.
const SongCatalog::Song* SongCatalog::Find(int32_t id) const {
  for (const Song& s : songs_)
    if (s.id == id) return &s;
  return nullptr;
}

const SongCatalog::Song& SongCatalog::ForLevel(int32_t level) const {
  std::vector<const Song*> packaged, rest;
  for (const Song& s : songs_) (s.packaged ? packaged : rest).push_back(&s);
  // With two packaged songs, levels 1 to 5 use indexes 0, 1, 0, 1, 0.
  if (level <= 5) return *packaged[static_cast<size_t>(level - 1) % packaged.size()];
  std::vector<const Song*> all = rest;
  all.insert(all.end(), packaged.begin(), packaged.end());
  // With three downloaded and two packaged songs, level 6 takes index 0, level 9 the first
  // packaged song, and level 11 wraps to index 0.
  return *all[static_cast<size_t>(level - 6) % all.size()];
}

}  // namespace levels
