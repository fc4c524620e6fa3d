/*
 * Gives the background music parameter of PlayMusicBG its single value.
 */
#pragma once

enum class EMusicBGName { BGM_HomeMenu = 0 };
