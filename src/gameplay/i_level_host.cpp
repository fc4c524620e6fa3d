#include "gameplay/i_level_host.h"

#include "platform/scene/component.h"
#include "platform/scene/game_slot.h"

namespace {
// One per game. The owner's handle reads as null once it is destroyed, so a host that went is never called.
vn::GameSlot<vn::Component> gOwner;
}  // namespace

ILevelHost* ILevelHost::Instance() {
  vn::Component* owner = gOwner.Get();
  return owner ? dynamic_cast<ILevelHost*>(owner) : nullptr;
}

void ILevelHost::Register(vn::Component* owner, ILevelHost* host) {
  if (gOwner.Get() || !owner || dynamic_cast<ILevelHost*>(owner) != host) return;
  gOwner = owner;
}

void ILevelHost::Unregister(const vn::Component* owner) {
  if (gOwner.Get() != owner) return;
  gOwner.Reset();
}
