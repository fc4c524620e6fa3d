/*
 * Starts the social network on awake and takes the logged-in user's id from it. InitCallback runs
 * at once if the network is already initialized, otherwise when Init completes. It sets DoneInit
 * last, so whoever sees that flag finds UserID already filled in for a logged-in user.
 */
#include "services/facebook_manager.h"

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/services/local_social_network.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"

void FacebookManager::Reflect(vn::FieldTable<FacebookManager>&) {}
VN_DEFINE_COMPONENT(FacebookManager)

FacebookManager::FacebookManager() = default;
FacebookManager::~FacebookManager() = default;
FacebookManager::FacebookManager(const FacebookManager& other) : SingletonMonoAwake<FacebookManager>(other) {}

bool FacebookManager::isLogin() const { return network_ && network_->IsLoggedIn(); }

void FacebookManager::OnAwake() {
  vn::FrameLoop* loop = Loop();
  if (!loop) {
    vn::Log::Error("FacebookManager: no frame loop to start the social network on; it stays off");
    // network_ stays null, so isLogin gives false and DoneInit is never set by this class.
    return;
  }
  network_ = std::make_unique<vn::LocalSocialNetwork>(loop->mainThread());
  if (network_->IsInitialized()) {
    InitCallback();
    return;
  }
  vn::Ref<FacebookManager> self(this);
  network_->Init(vn::Settings::Instance().GetString("SOCIAL_APP_ID"), [self] {
    if (FacebookManager* manager = self.Get()) manager->InitCallback();
  });
}

void FacebookManager::InitCallback() {
  network_->ActivateApp();
  if (network_->IsLoggedIn()) {
    network_->RefreshCurrentAccessToken();
    UserID = network_->CurrentUserId();
  }
  DoneInit = true;
}
