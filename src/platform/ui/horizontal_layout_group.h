#pragma once
#include "platform/ui/linear_layout_group.h"

namespace vn::ui {

/// Children in one row, left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
  VN_COMPONENT(HorizontalLayoutGroup, LinearLayoutGroup)

 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

}  // namespace vn::ui
