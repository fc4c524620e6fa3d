#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace levels {

/// The songs levels can use and how many beat tracks each has. Read from the songs manifest the content
/// build writes (Sounds/MusicSounds/songs.json under the resources folder); without it, from the music list
/// (Datas/list_music.txt) with the tracks found in each packaged song's folder, or 5.
class SongCatalog {
 public:
  struct Song {
    int32_t id = 0;
    std::string name;
    int tracks = 0;
    bool packaged = false;  ///< ships with the game (loaded at start), not a downloaded pack
  };

  bool Load(const std::string& resources, std::string* error);
  const std::vector<Song>& Songs() const { return songs_; }
  const Song* Find(int32_t id) const;
  /// The song of a level: levels 1 to 5 play the packaged songs (they need no download), later levels go
  /// through every song in turn, the downloaded ones first.
  const Song& ForLevel(int32_t level) const;
  /// Where the track counts came from, for reports.
  const std::string& Source() const { return source_; }

 private:
  std::vector<Song> songs_;
  std::string source_;
};

}  // namespace levels
