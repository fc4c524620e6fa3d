/*
 * Builds a song status entry from its order number alone.
 */
#include "player/player_songs_infomation.h"

PlayerSongsInfomation::PlayerSongsInfomation(int32_t value, int32_t /*star*/, bool /*isUnlock*/) : Order(value) {}
