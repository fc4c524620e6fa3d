/*
 * Fills the game's asset and table maps in stages. The first OnEnable runs CreationPhase, which
 * loads the tables and starts the routine Loading; that one files templates, pictures and sounds
 * and sets loadDone last. Hint templates wait for the first LevelsHint call. The packaged songs
 * take their own path: LoadLocalMusics starts the decoding, Update polls it, and
 * WaitForLocalMusics files the result. Filing is by emplace, so an id or name that comes twice
 * keeps its first item.
 */
#include "config/m_cache.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "config/av_config_manager.h"
#include "config/localizations_data_manager.h"
#include "config/i_cache_template.h"
#include "config/i_startup_logo.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/resources/resource_preloader.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/scene.h"

namespace {

vn::GameSlot<MCache> gInstance;  // one per game

// A resource name read as a level id: decimal digits with an optional sign and surrounding white space.
int32_t ParseLevelId(const std::string& name) {
  std::string_view t(name);
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so a plus is dropped here: " +12 " gives 12.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The end check refuses trailing characters: "12a" parses as 12 but stops at the "a" and throws.
  // A number too large for int32_t throws through ec.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw std::invalid_argument("MCache: the level icon \"" + name +
                                "\" is not named by a level number; rename it to the level's id (\"12\")");
  return value;
}

template <class T>
std::vector<std::pair<std::string, std::shared_ptr<T>>> LoadAll(std::string_view kind, const std::string& folder) {
  return vn::ResourceStore::Instance().LoadAllAs<T>(kind, folder);
}

template <class Map>
void LoadNamed(std::string_view kind, const std::string& folder, Map& into) {
  using Asset = typename Map::mapped_type::element_type;
  for (auto& [name, asset] : LoadAll<Asset>(kind, folder))
    if (asset) into.emplace(name, asset);
}

template <class Map>
void TakeNamed(vn::ResourcePreloader& preloader, const std::string& kind, const std::string& folder, Map& into) {
  using Asset = typename Map::mapped_type::element_type;
  // The cast is unchecked, so `kind` must name the asset type the map holds, as "audio" does for a
  // map of AudioClip.
  for (auto& entry : preloader.Take(kind, folder))
    if (entry.asset) into.emplace(entry.name, std::static_pointer_cast<Asset>(entry.asset));
}

// Folders of pictures and sounds that only the cache reads, decoded side by side on worker threads. The
// skin pictures are left to the main store: the beat templates name them, so they are shared from there.
const char* const SPRITE_FOLDERS[] = {"Textures/IconLevels", "Textures/Preview_Skin", "Textures/Shop"};
const char* const AUDIO_FOLDERS[] = {"Sounds/SFX", "Sounds/MusicsBG"};

}  // namespace

void MCache::Reflect(vn::FieldTable<MCache>& /*f*/) {}
VN_DEFINE_COMPONENT(MCache)

MCache* MCache::Instance() { return gInstance.Get(); }

bool MCache::IsRegistered() const { return gInstance.Get() == this; }

const std::vector<MCache::LocalSong>& MCache::LocalSongs() {
  // Each name must match its folder under Locals. The first entry, id 8, is also the one
  // LoadLocalMusics looks up to tell whether the songs are filed.
  static const std::vector<LocalSong> songs = {
      {8, "Give Me a Try 1"}, {25, "Bright Future"}, {9, "Give Me a Try 2"}, {10, "I Know We Could"},
      {11, "Im The Only One"}};
  return songs;
}

void MCache::Awake() {
  // One scene holds the whole run, so surviving scene changes needs nothing more than staying registered.
  if (!gInstance) gInstance = this;
}

// Routines need an enabled owner, so the creation phase runs when the cache is first enabled, which for a
// cache created active is right after Awake.
void MCache::OnEnable() {
  // Enabling the cache again later must not load everything twice.
  if (created_) return;
  created_ = true;
  CreationPhase();
}

void MCache::OnDestroy() {
  // A second cache that was never registered leaves the slot alone when it goes.
  if (IsRegistered()) gInstance.Reset();
}

void MCache::CreationPhase() {
  LoadNamed("sprite", "Textures/Masks", imgMasks);

  // Must come before the steps below and before Loading, which read the tables it sets; a table
  // that is null is skipped.
  AvConfigManager::LoadAll();

  // The map shares the row objects with the table, so a change made to a row through one is seen
  // through the other.
  if (const auto& shop = AvConfigManager::S_ItemShopConfig)
    for (const auto& row : shop->GetAllItem()) itemsShopData.emplace(row->ID, row);

  StartCoroutine(Loading());

  if (const auto& turns = AvConfigManager::S_MusicLevelsConfig) turns->FileTurnsByLevel(musicLevelsData);

  // Init raises on a repeated text key; coming last, that leaves the maps above filled and the
  // routine started.
  if (LocalizationsDataManager* texts = LocalizationsDataManager::Instance()) texts->Init();
}

vn::Routine MCache::Loading() {
  // A row that does not parse throws here, before the templates load, and loadDone then stays
  // false.
  if (const auto& hints = AvConfigManager::S_HintSkillConfig) hints->FileHintsByLevel(hintsSkillData);
  LoadTemplates("Prefabs/Levels", ICacheTemplate::EKind::LEVEL);
  co_await vn::WaitForSeconds(0.18f);

  vn::Scene* scene = gameObject()->scene();
  if (IStartupLogo* logo = scene ? scene->FindObjectOfType<IStartupLogo>(true) : nullptr) logo->HideLogo();
  // The maps are still filled in the order below, each from the list a plain load of its folder gives.
  vn::ResourcePreloader preloader(vn::ResourceStore::Instance().Root());
  // All five folders start before the first Take, so the later ones decode while the earlier ones
  // are being filed. Each is taken once below under the same kind and folder.
  for (const char* folder : SPRITE_FOLDERS) preloader.Start("sprite", folder);
  for (const char* folder : AUDIO_FOLDERS) preloader.Start("audio", folder);
  // A picture whose name is not a level number throws out of the routine, so the steps after it do
  // not run.
  for (auto& entry : preloader.Take("sprite", "Textures/IconLevels"))
    if (entry.asset) imgIconLevels.emplace(ParseLevelId(entry.name), std::static_pointer_cast<vn::Sprite>(entry.asset));
  TakeNamed(preloader, "sprite", "Textures/Preview_Skin", imgItemsViewShop);
  for (auto& [name, item] : LoadAll<vn::GameObject>("prefab", "Prefabs/UIs/UIScreens/UIMainMenu/ScrollLevel")) {
    // The map holds a bare pointer, so the root that was filed is kept alive by KeepTemplate; one
    // whose name is taken is let go.
    if (item && levelsUItem.emplace(name, item.get()).second) KeepTemplate(item);
  }
  TakeNamed(preloader, "audio", "Sounds/SFX", sfx);
  TakeNamed(preloader, "audio", "Sounds/MusicsBG", musicBG);
  LoadTemplates("Prefabs/Players/PlayerBalls", ICacheTemplate::EKind::BEAT);
  LoadNamed("sprite", "Textures/Characters", imgBalls);
  TakeNamed(preloader, "sprite", "Textures/Shop", imgItemsShop);
  LoadNamed("material", "Materials", materials);
  co_await vn::EndOfFrame();

  // Set after the last map is filled, so code that waits for it finds them complete.
  loadDone = true;
}

void MCache::LoadTemplates(const std::string& folder, ICacheTemplate::EKind kind) {
  for (auto& [name, root] : LoadAll<vn::GameObject>("prefab", folder)) {
    ICacheTemplate* main = root ? root->GetComponent<ICacheTemplate>() : nullptr;
    // The template picks its own map and id. A null root or one without the component counts as
    // NOT_THIS_KIND and gets the warning, while a TAKEN id is passed over silently.
    const auto filed = main ? main->FileIn(*this, kind) : ICacheTemplate::EFiled::NOT_THIS_KIND;
    if (filed == ICacheTemplate::EFiled::FILED) KeepTemplate(root);
    if (filed != ICacheTemplate::EFiled::NOT_THIS_KIND) continue;
    const bool beat = kind == ICacheTemplate::EKind::BEAT;
    vn::Log::Warning(std::string("MCache: ") + (beat ? "beat" : "level") + " template " + folder + "/" + name +
                     " has no " + (beat ? "beat component" : "LevelController") + " on its root; it is skipped");
  }
}

std::map<int32_t, LevelController*>& MCache::LevelsHint() {
  if (!loadHintDone) loadHint();
  return levelsHint;
}

void MCache::loadHint() {
  // Set before loading, so a LevelsHint call made meanwhile returns the map instead of starting
  // the load again.
  loadHintDone = true;
  LoadTemplates("Prefabs/Levels Hint", ICacheTemplate::EKind::LEVEL_HINT);
}

// The clips are read without a null check, so the list must hold none. An empty list is fine: the
// loop never reaches front().
void MCache::AddSong(MusicData song) {
  // The tracks of a song start on one sample and loop side by side; only equal lengths keep them together.
  for (const auto& clip : song.audios) {
    if (clip->frames() == song.audios.front()->frames()) continue;
    vn::Log::Warning("MCache: the tracks of song " + std::to_string(song.id) + " (" + song.name +
                     ") differ in length (" + clip->name() + "); they will drift apart as they loop");
    // One warning per song is enough, however many tracks differ.
    break;
  }
  // Copied out so that the key does not depend on a song being moved from in the same call.
  int32_t id = song.id;
  musicsData.emplace(id, std::move(song));
}

void MCache::UpdateMusicLevel(int32_t id, std::vector<std::shared_ptr<vn::AudioClip>> lstAudio) {
  const auto& list = AvConfigManager::S_ListMusicConfig;
  if (!list || musicsData.count(id) != 0) return;
  for (const auto& row : list->GetAllItem()) {
    if (row->ID != id) continue;
    // The name comes from the first row with this ID. The tracks are moved away here, so the
    // search has to end.
    AddSong(MusicData(id, row->NAME, std::move(lstAudio)));
    return;
  }
}

namespace {
std::string LocalSongFolder(const MCache::LocalSong& local) {
  return std::string("Sounds/MusicSounds/Locals/") + local.name;
}
}  // namespace

void MCache::LoadLocalMusics() {
  // A second call fails on the first song, before anything is read.
  const LocalSong& first = LocalSongs().front();
  // Covers both states after a first call: filed, with song 8 in the map, or still decoding, with
  // localSongs_ set.
  if (musicsData.count(first.id) != 0 || localSongs_)
    throw std::logic_error("MCache: song " + std::to_string(first.id) + " (" + first.name +
                           ") is loaded already; the packaged songs are loaded once");
  localSongs_ = std::make_shared<vn::ResourcePreloader>(vn::ResourceStore::Instance().Root());
  for (const LocalSong& local : LocalSongs()) localSongs_->Start("audio", LocalSongFolder(local));
}

void MCache::Update() {
  // Filing resets localSongs_, so later frames stop at the first test.
  if (localSongs_ && localSongs_->AllReady()) WaitForLocalMusics();
}

void MCache::WaitForLocalMusics() {
  if (!localSongs_) return;
  // The move empties the member at once, so the songs no longer count as pending and cannot be
  // filed again; the preloader is freed on return.
  std::shared_ptr<vn::ResourcePreloader> preloader = std::move(localSongs_);
  for (const LocalSong& local : LocalSongs()) {
    // UpdateMusicLevel may have added this id while the packaged tracks were decoding; that song
    // stays.
    if (musicsData.count(local.id) != 0) {
      vn::Log::Error("MCache: song " + std::to_string(local.id) + " (" + local.name +
                     ") is loaded already; the packaged copy is not filed again");
      continue;
    }
    MusicData song(local.id, local.name, {});
    // Tracks that did not load are left out. A song with no tracks at all is still filed and then
    // counts as loaded.
    for (auto& entry : preloader->Take("audio", LocalSongFolder(local)))
      if (entry.asset) song.audios.push_back(std::static_pointer_cast<vn::AudioClip>(entry.asset));
    AddSong(std::move(song));
  }
}
