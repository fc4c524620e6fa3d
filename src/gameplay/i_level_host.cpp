#include "gameplay/i_level_host.h"

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace {
// The owner's handle reads as null once it is destroyed, so a host that went is never called.
vn::Ref<vn::Component> gOwner;
ILevelHost* gHost = nullptr;
}  // namespace

ILevelHost* ILevelHost::Instance() { return gOwner.Get() ? gHost : nullptr; }

void ILevelHost::Register(vn::Component* owner, ILevelHost* host) {
  if (gOwner.Get() || !owner) return;
  gOwner = owner;
  gHost = host;
}

void ILevelHost::Unregister(const vn::Component* owner) {
  if (gOwner.Get() != owner) return;
  gOwner.Reset();
  gHost = nullptr;
}
