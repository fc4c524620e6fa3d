#pragma once
#include <string>

#include "gameplay/e_line_type.h"
#include "platform/scene/behaviour.h"

/// The dim or bright style of a line and its shape mask. The template line stays dim for the whole level;
/// its highlight copy, 2 units in front, is bright and shown while its line belongs to the next turn.
class LineHightLight : public vn::Behaviour {
  VN_COMPONENT(LineHightLight, vn::Behaviour)

  ELineType lineType = ELineType::CIRCLE;
  vn::Ref<vn::GameObject> mask;  ///< created by OnCustomStart
  vn::Ref<vn::GameObject> child;
  vn::Ref<vn::GameObject> trsContent;

  ELineType LineType() const { return lineType; }
  vn::GameObject* TrsContent() const { return trsContent.Get(); }

  /// Creates the "Mask" child from the line type (a LINE line's mask is switched off for good).
  void OnCustomStart();
  void OnHighlight();
  void OffHighlight();
  /// Shows the line without its mask (every highlight copy when a level is won).
  void OnHighlightNoMask();
  void ShowMask();
  void HideMask();

 private:
  void SetMaterial(const char* name);
};
