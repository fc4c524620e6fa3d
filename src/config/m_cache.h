#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/i_cache_template.h"
#include "config/m_cache_data.h"
#include "platform/scene/behaviour.h"
#include "player/user_data.h"

namespace vn {
class ResourcePreloader;
}  // namespace vn

/// Everything the game loads once and keeps for the run: the config tables as maps by id, the packaged
/// templates, pictures, sounds and materials, the songs, the screen items the screens register, and the
/// player state. Loads in two phases: while it is created (tables, shop and level-turn maps, masks, texts)
/// and in the routine Loading, which sets loadDone two frames later.
///
/// Maps marked "first wins" keep the first item loaded under a key and skip later ones without a word.
class MCache : public vn::Behaviour, public MCacheData {
  VN_COMPONENT(MCache, vn::Behaviour)

  /// The first cache created, or null.
  static MCache* Instance();

  ::UserData userData;  ///< created empty; the profile manager loads it
  bool loadDone = false;
  bool loadHintDone = false;

  std::map<int32_t, LevelItem*>& LevelsUI() { return levelsUI; }
  std::map<int32_t, SkinItemController*>& SkinItemsUI() { return skinItemsUI; }
  std::map<int32_t, WorldController*>& WorldUI() { return worldUI; }
  std::map<int32_t, AchievenmentItemController*>& AchievementUI() { return achievementUI; }
  std::map<int32_t, LevelController*>& Levels() { return levels; }
  /// Loads the hint templates first when that has not happened yet.
  std::map<int32_t, LevelController*>& LevelsHint();
  std::map<int32_t, BallBase*>& PlayerBalls() { return playerBalls; }
  std::map<int32_t, std::shared_ptr<ItemShopRow>>& ItemsShopData() { return itemsShopData; }
  std::map<int32_t, ::MusicData>& MusicsData() { return musicsData; }
  std::map<std::string, std::shared_ptr<vn::Material>>& MaterialsLine() { return materials; }
  std::map<std::string, std::shared_ptr<vn::Sprite>>& ImgBalls() { return imgBalls; }
  std::map<std::string, std::shared_ptr<vn::Sprite>>& ImgItemsShop() { return imgItemsShop; }
  std::map<std::string, std::shared_ptr<vn::Sprite>>& ImgItemsViewShop() { return imgItemsViewShop; }
  std::map<std::string, std::shared_ptr<vn::Sprite>>& ImgMasks() { return imgMasks; }
  std::map<int32_t, std::shared_ptr<vn::Sprite>>& ImgIconLevels() { return imgIconLevels; }
  std::map<int32_t, ::MusicLevelsData>& MusicLevelsData() { return musicLevelsData; }
  std::map<int32_t, HintSkillData>& HintsSkillData() { return hintsSkillData; }
  std::map<std::string, std::shared_ptr<vn::AudioClip>>& Sfx() { return sfx; }
  std::map<std::string, std::shared_ptr<vn::AudioClip>>& MusicBG() { return musicBG; }
  std::map<std::string, vn::GameObject*>& LevelsUItem() { return levelsUItem; }
  ::UserData& UserData() { return userData; }
  bool LoadDone() const { return loadDone; }

  bool IsMusicLevelLoaded(int32_t id) const { return musicsData.count(id) != 0; }
  /// Adds the downloaded tracks of music id `id`, unless the music list has no row with that ID or the
  /// song is there already (then nothing changes).
  void UpdateMusicLevel(int32_t id, std::vector<std::shared_ptr<vn::AudioClip>> lstAudio);
  /// Starts reading the five songs packaged with the game on worker threads; they are filed on the first
  /// frame after they are decoded (or by WaitForLocalMusics), so the menu does not wait for them. Throws
  /// std::logic_error on a second call, leaving the songs as they were.
  void LoadLocalMusics();
  /// Files the packaged songs now, waiting for what is still being decoded. Nothing when none is pending.
  void WaitForLocalMusics();
  /// The packaged songs were asked for and are not filed yet.
  bool LocalMusicsPending() const { return localSongs_ != nullptr; }
  /// Loads the hint level templates; a later call adds only ids still missing.
  void loadHint();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  /// The packaged songs, in load order: music id and name (also the folder of its tracks).
  struct LocalSong {
    int32_t id;
    const char* name;
  };
  static const std::vector<LocalSong>& LocalSongs();

 private:
  void CreationPhase();
  vn::Routine Loading();
  void AddSong(MusicData song);
  /// Templates of `folder` into the map of their kind by their id; first wins.
  void LoadTemplates(const std::string& folder, ICacheTemplate::EKind kind);
  bool IsRegistered() const;

  bool created_ = false;
  std::shared_ptr<vn::ResourcePreloader> localSongs_;  ///< the packaged songs being decoded
};
