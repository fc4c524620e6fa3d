#include "ui/zefa_game_manager.h"

#include "config/config_variables.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/services/url_asset_bundle_manager.h"
#include "platform/storage/persistent_data.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tweens.h"

void ZefaGameManager::Reflect(vn::FieldTable<ZefaGameManager>& /*fields*/) {}
VN_DEFINE_COMPONENT(ZefaGameManager)

namespace {
constexpr float kRetryInitSeconds = 1.0f;
}

void ZefaGameManager::Awake() {
  assetbundleUrl = ConfigVariables::LINK_ASSET_BUNDLE() + ConfigVariables::VERSION_ASSET_BUNDLE + "AssetBundles/";
}

// The engine log stays on: it is how faults with the packs are seen in the field.
void ZefaGameManager::OnStart() { InitAssetBundleManager(); }

void ZefaGameManager::InitAssetBundleManager() {
  vn::Log::Info("Init Assetbundle");
  vn::FrameLoop* loop = Loop();
  if (!loop) {
    vn::Log::Error("ZefaGameManager: no frame loop to deliver asset bundles on");
    return;
  }
  // file:// serves the packs shipped with the game; http(s):// downloads them into the persistent folder.
  IsInit = false;  // ready again once the new manager says so
  abm = std::make_shared<vn::UrlAssetBundleManager>(
      loop->mainThread(), vn::UrlAssetBundleManager::OptionsFromSettings(vn::PersistentData::Path() + "/AssetBundles"));
  abm->SetBaseAddress(assetbundleUrl);
  abm->SetPreferBundled(true);
  abm->Initialise([self = vn::Ref<ZefaGameManager>(this)](bool success) {
    if (ZefaGameManager* manager = self.Get()) manager->OnAssetBundleManagerInitialized(success);
  });
}

void ZefaGameManager::OnAssetBundleManagerInitialized(bool success) {
  IsInit = success;
  onAssetbundleLoaded.Invoke(this, success);
  if (success) return;
  Tweens().DelayedCall(kRetryInitSeconds, [self = vn::Ref<ZefaGameManager>(this)] {
    if (ZefaGameManager* manager = self.Get()) manager->InitAssetBundleManager();
  }).SetTag(this);  // dies with this component
}
