/*
 * Waits for the manager's bundle-loaded event, then fetches one bundle and loads the asset of the
 * same name from it. Awake subscribes and OnDestroy unsubscribes, which matters because the event
 * is static and does not go away with this component.
 */
#include "ui/sample_load_assetbundle.h"

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/services/asset_bundle_manager.h"
#include "ui/zefa_game_manager.h"

void SampleLoadAssetbundle::Reflect(vn::FieldTable<SampleLoadAssetbundle>& /*fields*/) {}
VN_DEFINE_COMPONENT(SampleLoadAssetbundle)

namespace {
constexpr const char* kSampleBundle = "bass";
}

void SampleLoadAssetbundle::Awake() {
  // Captures a Ref instead of a bare this, and checks it before use.
  listener_ = ZefaGameManager::onAssetbundleLoaded.AddListener([self = vn::Ref<SampleLoadAssetbundle>(this)](bool ok) {
    if (SampleLoadAssetbundle* sample = self.Get()) sample->OnAssetbundleLoaded(ok);
  });
}

void SampleLoadAssetbundle::OnDestroy() { ZefaGameManager::onAssetbundleLoaded.RemoveListener(listener_); }

void SampleLoadAssetbundle::OnAssetbundleLoaded(bool success) {
  ZefaGameManager* zefa = ZefaGameManager::InstanceOrNull();
  vn::AssetBundleManager* abm = zefa ? zefa->GetABM() : nullptr;
  if (!success || !abm) return;
  abm->GetBundle(kSampleBundle, true, nullptr, [](std::shared_ptr<vn::AssetBundleManager::Bundle> bundle) {
    if (!bundle) return;  // the manager said why
    std::string error;
    // The loaded asset is dropped; a failure is only logged as a warning.
    if (!bundle->LoadAsset(kSampleBundle, &error)) vn::Log::Warning("Sample asset bundle: " + error);
  });
}
