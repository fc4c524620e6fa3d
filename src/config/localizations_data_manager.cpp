/*
 * Keeps one text manager per game in a slot, which Awake fills and Instance fills on demand. Init
 * copies the loaded localization table into the map by key, and SetLanguage passes a change on to
 * the subscribed texts.
 */
#include "config/localizations_data_manager.h"

#include "config/av_config_manager.h"
#include "config/config_error.h"
#include "config/text_localization.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/scene.h"

namespace {

vn::GameSlot<LocalizationsDataManager>& Registered() {
  static vn::GameSlot<LocalizationsDataManager> instance;  // one per game
  return instance;
}

}  // namespace

void LocalizationsDataManager::Reflect(vn::FieldTable<LocalizationsDataManager>& f) {
  f.Field("language", &LocalizationsDataManager::language);
}
VN_DEFINE_COMPONENT(LocalizationsDataManager)

LocalizationsDataManager* LocalizationsDataManager::Instance() {
  if (LocalizationsDataManager* live = Registered().Get()) return live;
  vn::Scene* scene = vn::Scene::OfThisThread();
  if (scene == nullptr) {
    vn::Log::Error("LocalizationsDataManager: no scene to find or create the manager in");
    return nullptr;
  }
  LocalizationsDataManager* found = scene->FindObjectOfType<LocalizationsDataManager>(true);
  if (found == nullptr)
    found = scene->CreateObject("LocalizationsDataManager")->AddComponent<LocalizationsDataManager>();
  // Registering here spares later calls the scene search, whether or not Awake has run on the
  // component yet.
  Registered() = found;
  return found;
}

void LocalizationsDataManager::Awake() {
  if (!Registered().Get()) Registered() = this;
}

void LocalizationsDataManager::OnDestroy() {
  // A second manager going away must not unregister the first.
  if (Registered().Get() == this) Registered().Reset();
}

void LocalizationsDataManager::Init() {
  // Cleared first, because filing raises on a key already in the map and a second Init would fail
  // on its first row.
  localizationsData.clear();
  const auto& table = AvConfigManager::S_LocalizationConfig;
  if (!table) {
    vn::Log::Error("LocalizationsDataManager.Init: the localization table is not loaded");
    return;
  }
  table->FileTextsByKey(localizationsData);
}

void LocalizationsDataManager::SetLanguage(ELanguage newLanguage) {
  if (newLanguage == language) return;
  // Stored before the event, so a subscriber that asks for the current language gets the new one.
  language = newLanguage;
  TextLocalization::OnChangeLangauge.Invoke(newLanguage);
}
