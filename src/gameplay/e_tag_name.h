#pragma once

/// Tag of a beat object; the tag text is the value's name (see TagText).
enum class ETagName { Player = 0, Obstacle = 1, PlayerDraft = 2 };

inline const char* TagText(ETagName tag) {
  switch (tag) {
    case ETagName::Player: return "Player";
    case ETagName::Obstacle: return "Obstacle";
    case ETagName::PlayerDraft: return "PlayerDraft";
  }
  return "Untagged";
}
