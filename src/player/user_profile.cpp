/*
 * Moves the player's progress between three forms: JSON text, this record of texts and numbers,
 * and the running UserData. Loading parses the text, overlays the keys it finds onto a copy of the
 * record and commits that copy only when every known key had the right type; UserData::ToUserData
 * then takes the record over. Saving runs the other way: ToUserProfile rebuilds the record from
 * the state and ToJson writes it out. KeepProgressOf joins two records when a sync has to merge
 * them. The key names in ToJson and FromJsonOverlay must match, since an unknown key is passed
 * over without an error.
 */
#include "player/user_profile.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/outside_json.h"
#include "player/user_data.h"

namespace {

using Json = nlohmann::ordered_json;

// Accepts only numbers that JSON holds as integers: 5 passes, while 5.0, "5" and true throw. `key`
// serves only to name the culprit in the message.
int32_t ReadInt(const Json& value, const char* key) {
  if (value.is_number_integer()) {
    // Unsigned values above the int64 range are stored apart; both fail the range test below.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      throw std::invalid_argument(std::string("profile key ") + key + " is outside the 32-bit range");
    // The test above has already refused large unsigned values, so this conversion cannot wrap
    // into the accepted range.
    int64_t v = value.get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(v);
    throw std::invalid_argument(std::string("profile key ") + key + " is outside the 32-bit range");
  }
  throw std::invalid_argument(std::string("profile key ") + key + " must be a whole number");
}

// Strict on purpose of the format: 0, 1 and "true" throw instead of being converted.
bool ReadBool(const Json& value, const char* key) {
  if (!value.is_boolean()) throw std::invalid_argument(std::string("profile key ") + key + " must be true or false");
  return value.get<bool>();
}

// One element that is not a text refuses the whole list. The content of the texts is not looked at
// here: "abc" passes and fails only when UserData::ToUserData needs a number.
std::vector<std::string> ReadTexts(const Json& value, const char* key) {
  if (!value.is_array()) throw std::invalid_argument(std::string("profile key ") + key + " must be an array of texts");
  std::vector<std::string> out;
  out.reserve(value.size());
  for (const Json& item : value) {
    if (!item.is_string())
      throw std::invalid_argument(std::string("profile key ") + key + " must be an array of texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// A key missing from a song object leaves that member at its default, so {"star":2} gives Order 0,
// isUnLock false, star 2. A key that is present with the wrong type throws.
std::vector<PlayerSongsInfomation> ReadSongs(const Json& value) {
  if (!value.is_array()) throw std::invalid_argument("profile key dictSongStatus must be an array of objects");
  std::vector<PlayerSongsInfomation> out;
  for (const Json& item : value) {
    if (!item.is_object()) throw std::invalid_argument("profile key dictSongStatus must be an array of objects");
    PlayerSongsInfomation song;
    if (auto it = item.find("Order"); it != item.end()) song.Order = ReadInt(*it, "dictSongStatus.Order");
    if (auto it = item.find("isUnLock"); it != item.end()) song.isUnLock = ReadBool(*it, "dictSongStatus.isUnLock");
    if (auto it = item.find("star"); it != item.end()) song.star = ReadInt(*it, "dictSongStatus.star");
    out.push_back(song);
  }
  return out;
}

// Absent and null differ: an absent key leaves `field` alone, while a null value is handed to
// `read`, which throws. `field` is assigned only after `read` has returned.
template <class T, class Read>
void Overlay(const Json& doc, const char* key, T& field, Read read) {
  if (auto it = doc.find(key); it != doc.end()) field = read(*it, key);
}

}  // namespace

// Gives the twenty texts "0,0" to "19,0", a win run of 0 for each world index.
std::vector<std::string> UserProfile::DefaultAchievementWinWorld() {
  std::vector<std::string> out;
  for (int world = 0; world < 20; ++world) out.push_back(std::to_string(world) + ",0");
  return out;
}

void UserProfile::UpdateTotalStar() {
  // Summed wide and clamped: star counts come from a stored record and must not wrap the total.
  int64_t sum = 0;
  for (const auto& song : dictSongStatus) sum += song.star;
  // Two songs with 2000000000 stars each sum to 4000000000 and are held at 2147483647.
  TotalStar = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The lists are emptied first because the steps below only append; without that, a reused record
// would hold its old entries as well. GiftReceivedId stays empty afterwards, since UserData has no
// gifts to refill it from.
void UserProfile::ToUserProfile(UserData& userData) {
  SkinUnlockedId.clear();
  AchievementDoneId.clear();
  GiftReceivedId.clear();
  LevelsUnlockId.clear();
  LevelsCompleteId.clear();
  PlayerUnlockLevel.clear();
  WorldAds.clear();
  AchievementWin_World.clear();
  LevelsUnlockSpecialId.clear();
  LevelsCompleteSpecialId.clear();

  // The shortened lists go back into the running state before they are copied, so state and record
  // agree: 3, 1, 3 becomes 3, 1 in both.
  userData.SetIdSkinsUnlock(UserData::Distinct(userData.IdSkinsUnlock()));
  userData.SetIdLevelsComplete(UserData::Distinct(userData.IdLevelsComplete()));
  userData.SetIdLevelsUnlocked(UserData::Distinct(userData.IdLevelsUnlocked()));
  userData.SetPlayerUnlockLevel(UserData::Distinct(userData.PlayerUnlockLevel()));

  auto append = [](std::vector<std::string>& to, const std::vector<int32_t>& from) {
    for (int32_t value : from) to.push_back(std::to_string(value));
  };
  append(SkinUnlockedId, userData.IdSkinsUnlock());
  append(AchievementDoneId, userData.IdAchiementDoned());
  append(LevelsUnlockId, userData.IdLevelsUnlocked());
  append(LevelsCompleteId, userData.IdLevelsComplete());
  append(LevelsCompleteSpecialId, userData.LevelsCompleteSpecialId());
  append(LevelsUnlockSpecialId, userData.LevelsUnlockSpecialId());
  append(PlayerUnlockLevel, userData.PlayerUnlockLevel());
  // The map is walked in ascending numeric key order, so the entry for world 2 comes before the
  // one for world 11, as in the defaults.
  for (const auto& [key, value] : userData.WolrdAds()) WorldAds.push_back(std::to_string(key) + "," + std::to_string(value));
  for (const auto& [key, value] : userData.AchievementWin_World())
    AchievementWin_World.push_back(std::to_string(key) + "," + std::to_string(value));

  // The total is taken from the player state, not summed from dictSongStatus as UpdateTotalStar
  // does.
  TotalStar = userData.StarNumber();
  IdSkinSelected = userData.IdSkinSelected();
  NumberHint = userData.HintSkillNumber();
  NumberShadow = userData.ShadowBallSkillNumber();
  NumberSkipBall = userData.SkipTurnSkillNumber();
  Win_WithOut_Rivive_Number = userData.Win_WithOut_Rivive_Number();
  ID_Level_Win_WithOut_Rivive = userData.ID_Level_win_WithOut_Rivive();
  ID_Level_Win_World = userData.ID_Level_Win_World();
  IsFbShared = userData.IsFbShared();
  IsRated = userData.IsRated();
}

void UserProfile::KeepProgressOf(const UserProfile& other) {
  // Joins by exact text and keeps first positions: "1", "4" united with "4", "2" gives "1", "4",
  // "2". Repeats already inside `into` vanish too. The result is built apart because `into` is
  // still being read.
  auto unite = [](std::vector<std::string>& into, const std::vector<std::string>& from) {
    std::vector<std::string> out;
    out.reserve(into.size() + from.size());
    // The cast gives both pointers the same const type, which the braced list needs to deduce its
    // element type.
    for (const std::vector<std::string>* list : {static_cast<const std::vector<std::string>*>(&into), &from})
      for (const std::string& id : *list)
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    into = std::move(out);
  };
  unite(SkinUnlockedId, other.SkinUnlockedId);
  unite(LevelsCompleteId, other.LevelsCompleteId);
  unite(AchievementDoneId, other.AchievementDoneId);
  // Counted after the union, so levels completed on either side count. With totals 3 and 4 and six
  // levels in the joined list, TotalStar becomes 6.
  const int64_t completed = static_cast<int64_t>(LevelsCompleteId.size());
  TotalStar = static_cast<int32_t>(std::min<int64_t>(
      std::max<int64_t>({TotalStar, other.TotalStar, completed}), std::numeric_limits<int32_t>::max()));
}

// The ordered JSON type keeps insertion order, so the order of the assignments below is the key
// order of the text. The result is a single line, which UserProfileManager relies on: it reads the
// file only up to the first line break.
std::string UserProfile::ToJson() const {
  Json songs = Json::array();
  for (const auto& song : dictSongStatus)
    songs.push_back(Json{{"Order", song.Order}, {"isUnLock", song.isUnLock}, {"star", song.star}});
  Json doc = Json::object();
  doc["Version"] = Version;
  doc["SkinUnlockedId"] = SkinUnlockedId;
  doc["LevelsUnlockId"] = LevelsUnlockId;
  doc["LevelsCompleteId"] = LevelsCompleteId;
  doc["AchievementDoneId"] = AchievementDoneId;
  doc["GiftReceivedId"] = GiftReceivedId;
  doc["WorldAds"] = WorldAds;
  doc["LevelsUnlockSpecialId"] = LevelsUnlockSpecialId;
  doc["LevelsCompleteSpecialId"] = LevelsCompleteSpecialId;
  doc["AchievementWin_World"] = AchievementWin_World;
  doc["PlayerUnlockLevel"] = PlayerUnlockLevel;
  doc["dictSongStatus"] = std::move(songs);
  doc["TotalStar"] = TotalStar;
  doc["IdSkinSelected"] = IdSkinSelected;
  doc["NumberHint"] = NumberHint;
  doc["NumberShadow"] = NumberShadow;
  doc["NumberSkipBall"] = NumberSkipBall;
  doc["Win_WithOut_Rivive_Number"] = Win_WithOut_Rivive_Number;
  doc["ID_Level_Win_WithOut_Rivive"] = ID_Level_Win_WithOut_Rivive;
  doc["ID_Level_Win_World"] = ID_Level_Win_World;
  doc["IsFbShared"] = IsFbShared;
  doc["IsRated"] = IsRated;
  // A text that is not valid UTF-8 (a gift id from outside) is written with replacement characters
  // rather than failing the whole save.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The result depends on what the record held before: {"NumberHint":2} on a new record changes the
// hints to 2 and leaves the other defaults in place.
void UserProfile::FromJsonOverlay(const std::string& text) {
  Json doc;
  std::string why;
  if (!vn::ParseOutsideJson(text, doc, &why)) throw std::invalid_argument("the profile text is " + why);
  // Text can be valid JSON and still be refused here, for example [1] or 7.
  if (!doc.is_object()) throw std::invalid_argument("the profile text is not a JSON object");

  // Everything is read into a copy first, so a bad value leaves this record untouched.
  UserProfile next = *this;
  Overlay(doc, "Version", next.Version, ReadInt);
  Overlay(doc, "SkinUnlockedId", next.SkinUnlockedId, ReadTexts);
  Overlay(doc, "LevelsUnlockId", next.LevelsUnlockId, ReadTexts);
  Overlay(doc, "LevelsCompleteId", next.LevelsCompleteId, ReadTexts);
  Overlay(doc, "AchievementDoneId", next.AchievementDoneId, ReadTexts);
  Overlay(doc, "GiftReceivedId", next.GiftReceivedId, ReadTexts);
  Overlay(doc, "WorldAds", next.WorldAds, ReadTexts);
  Overlay(doc, "LevelsUnlockSpecialId", next.LevelsUnlockSpecialId, ReadTexts);
  Overlay(doc, "LevelsCompleteSpecialId", next.LevelsCompleteSpecialId, ReadTexts);
  Overlay(doc, "AchievementWin_World", next.AchievementWin_World, ReadTexts);
  Overlay(doc, "PlayerUnlockLevel", next.PlayerUnlockLevel, ReadTexts);
  // ReadSongs names its own keys in its messages, so the lambda drops the key that Overlay passes.
  Overlay(doc, "dictSongStatus", next.dictSongStatus, [](const Json& v, const char*) { return ReadSongs(v); });
  Overlay(doc, "TotalStar", next.TotalStar, ReadInt);
  Overlay(doc, "IdSkinSelected", next.IdSkinSelected, ReadInt);
  Overlay(doc, "NumberHint", next.NumberHint, ReadInt);
  Overlay(doc, "NumberShadow", next.NumberShadow, ReadInt);
  Overlay(doc, "NumberSkipBall", next.NumberSkipBall, ReadInt);
  Overlay(doc, "Win_WithOut_Rivive_Number", next.Win_WithOut_Rivive_Number, ReadInt);
  Overlay(doc, "ID_Level_Win_WithOut_Rivive", next.ID_Level_Win_WithOut_Rivive, ReadInt);
  Overlay(doc, "ID_Level_Win_World", next.ID_Level_Win_World, ReadInt);
  Overlay(doc, "IsFbShared", next.IsFbShared, ReadBool);
  Overlay(doc, "IsRated", next.IsRated, ReadBool);
  *this = std::move(next);
}
