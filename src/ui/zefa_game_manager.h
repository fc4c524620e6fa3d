#pragma once
#include <memory>
#include <string>

#include "platform/ui/ui_event.h"
#include "ui/singleton_mono_start.h"

namespace vn {
class AssetBundleManager;
}

/// Owns the asset-bundle manager that fetches the music packs and knows whether it is ready. The manager is
/// made and initialised just before the first frame; a failed initialisation is tried again every second.
class ZefaGameManager : public SingletonMonoStart<ZefaGameManager> {
  VN_COMPONENT(ZefaGameManager, SingletonMonoStart<ZefaGameManager>)

  /// Raised with the result of every initialisation attempt. Listeners are not copied with the component.
  static inline vn::ui::UiEvent<bool> onAssetbundleLoaded{"onAssetbundleLoaded"};

  std::shared_ptr<vn::AssetBundleManager> abm;
  /// Base address of the packs; set when the component is created, read by InitAssetBundleManager.
  std::string assetbundleUrl;
  bool IsInit = false;

  void InitAssetBundleManager();
  vn::AssetBundleManager* GetABM() const { return abm.get(); }
  void OnAssetBundleManagerInitialized(bool success);

  void Awake() override;

 protected:
  void OnStart() override;
};
