#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/item_shop_row.h"
#include "config/music_data.h"
#include "config/hint_skill_data.h"
#include "config/music_levels_data.h"

namespace vn {
class AudioClip;
class GameObject;
class Material;
class Sprite;
}  // namespace vn
class AchievenmentItemController;
class BallBase;
class LevelController;
class LevelItem;
class SkinItemController;
class WorldController;

/// The maps of the resource cache, apart from how they are loaded: MCache fills them at start-up, and a test
/// or tool that needs no start-up fills one by hand. Level play reads whichever its game controller names.
/// Look-ups of a missing key give null.
class MCacheData {
 public:
  MCacheData();
  ~MCacheData();

  // Screen items, registered by their screens as they build them (not owned).
  std::map<int32_t, LevelItem*> levelsUI;                        ///< level id -> level item of the world map
  std::map<int32_t, SkinItemController*> skinItemsUI;            ///< skin id -> shop tile
  std::map<int32_t, WorldController*> worldUI;                   ///< world index -> world card
  std::map<int32_t, AchievenmentItemController*> achievementUI;  ///< achievement id -> list item

  std::map<int32_t, LevelController*> levels;      ///< level id -> level template; first wins
  std::map<int32_t, LevelController*> levelsHint;  ///< level id -> hint level template; first wins
  std::map<int32_t, BallBase*> playerBalls;        ///< beat template id -> beat template; first wins
  std::map<int32_t, std::shared_ptr<ItemShopRow>> itemsShopData;  ///< the table's own rows; first wins
  std::map<int32_t, MusicData> musicsData;                        ///< music id -> song
  std::map<std::string, std::shared_ptr<vn::Material>> materials;
  std::map<std::string, std::shared_ptr<vn::Sprite>> imgBalls;
  std::map<std::string, std::shared_ptr<vn::Sprite>> imgItemsShop;      ///< by ItemShopRow::NAME
  std::map<std::string, std::shared_ptr<vn::Sprite>> imgItemsViewShop;  ///< by ItemShopRow::VIEW
  std::map<std::string, std::shared_ptr<vn::Sprite>> imgMasks;
  std::map<int32_t, std::shared_ptr<vn::Sprite>> imgIconLevels;  ///< level id (the picture's name) -> icon
  std::map<int32_t, ::MusicLevelsData> musicLevelsData;          ///< level id -> turns of its song
  std::map<int32_t, HintSkillData> hintsSkillData;               ///< level id -> hint pauses
  std::map<std::string, std::shared_ptr<vn::AudioClip>> sfx;
  std::map<std::string, std::shared_ptr<vn::AudioClip>> musicBG;
  /// Level item templates by name ("Level_Item", "Level_Item_Spacial", ...). Held as their objects until
  /// the level item component exists.
  std::map<std::string, vn::GameObject*> levelsUItem;

  BallBase* GetBallTemplate(int32_t id) const;
  /// The picture a skin shows: its beat template's first sprite renderer's sprite; null without one.
  std::shared_ptr<vn::Sprite> GetBallPicture(int32_t id) const;
  std::shared_ptr<vn::Material> GetMaterial(const std::string& name) const;
  std::shared_ptr<vn::Sprite> GetMask(const std::string& name) const;
  const ::MusicLevelsData* GetMusicLevel(int32_t levelId) const;
  const MusicData* GetSong(int32_t musicId) const;
  std::shared_ptr<vn::AudioClip> GetSfx(const std::string& name) const;

  /// Keeps a loaded template alive as long as these maps, whatever the store it came from does with it.
  void KeepTemplate(std::shared_ptr<vn::GameObject> root);

 private:
  std::vector<std::shared_ptr<vn::GameObject>> templates_;
};
