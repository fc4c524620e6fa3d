#pragma once
#include <string>
#include <unordered_map>

#include "config/e_language.h"
#include "config/localization_data.h"
#include "platform/scene/behaviour.h"

/// The texts of every key in every language, and the current language (in memory only; it starts at the
/// configured `language` on every run). Found in the scene, or created there on first use.
class LocalizationsDataManager : public vn::Behaviour {
  VN_COMPONENT(LocalizationsDataManager, vn::Behaviour)

  ELanguage language = ELanguage::US;

  /// The registered manager, else one found in the current scene, else a new one there. Null without a scene.
  static LocalizationsDataManager* Instance();

  void Awake() override;
  void OnDestroy() override;

  /// Fills the map from the localization table, in file order. A key that comes twice raises and stops there.
  void Init();
  ELanguage GetCurrentLanguage() const { return language; }
  /// Changes the language and tells every enabled text; the same language again does nothing.
  void SetLanguage(ELanguage newLanguage);

  const std::unordered_map<std::string, ::LocalizationData>& LocalizationData() const { return localizationsData; }

 private:
  std::unordered_map<std::string, ::LocalizationData> localizationsData;
};
