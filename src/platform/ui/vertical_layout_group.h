#pragma once
#include "platform/ui/linear_layout_group.h"

namespace vn::ui {

/// Children in one column, top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
  VN_COMPONENT(VerticalLayoutGroup, LinearLayoutGroup)

 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

}  // namespace vn::ui
