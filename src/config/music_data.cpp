/*
 * Builds a song, moving the name and track list in rather than copying them.
 */
#include "config/music_data.h"

#include "platform/audio/audio_clip.h"

MusicData::MusicData(int32_t musicId, std::string musicName, std::vector<std::shared_ptr<vn::AudioClip>> tracks)
    : id(musicId), name(std::move(musicName)), audios(std::move(tracks)) {}
