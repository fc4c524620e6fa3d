#pragma once

/// Sound effect ids; the clip of an effect is the effect clip named like the value (see EffectName).
enum class EIDSoundEffect {
  GAME_OVER = 0,
  GAME_WIN = 1,
  Select_Level = 2,
  Click_Button = 3,
  Back_Button = 4,
  Swipe_Up_Menu = 5,
  Swipe_Down_Menu = 6,
  Active_Hint = 7,
  Active_MagicBall = 8,
  Active_SkipMove = 9,
  Release_Beat = 10,
  Win = 11,
  Lose = 12,
  Reward = 13,
};

inline const char* EffectName(EIDSoundEffect id) {
  static const char* const names[] = {"GAME_OVER",       "GAME_WIN",    "Select_Level",     "Click_Button",
                                      "Back_Button",     "Swipe_Up_Menu", "Swipe_Down_Menu", "Active_Hint",
                                      "Active_MagicBall", "Active_SkipMove", "Release_Beat", "Win",
                                      "Lose",            "Reward"};
  int i = static_cast<int>(id);
  return i >= 0 && i < 14 ? names[i] : "";
}
