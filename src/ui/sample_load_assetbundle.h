#pragma once
#include "platform/scene/behaviour.h"

/// Warms the bundle path up: once the asset-bundle manager is ready it fetches the small "bass" pack and
/// loads its one asset, so the first real download does not pay for the first use. Nothing is kept.
class SampleLoadAssetbundle : public vn::Behaviour {
  VN_COMPONENT(SampleLoadAssetbundle, vn::Behaviour)

  SampleLoadAssetbundle() = default;
  // A copy listens on its own once it wakes.
  SampleLoadAssetbundle(const SampleLoadAssetbundle& other) : vn::Behaviour(other) {}

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAssetbundleLoaded(bool success);

  int listener_ = 0;
};
