#pragma once

/// PRE: menus; PLAYING: a level is loaded and running; END_GAME: the result popup is up.
enum class EGameStage { PRE = 0, PLAYING = 1, END_GAME = 2 };
