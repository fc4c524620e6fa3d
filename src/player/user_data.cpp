/*
 * Fills the running game's progress from a profile record whose lists and maps are stored as
 * texts. ToUserData empties its containers, parses the id lists, copies the plain numbers and
 * flags, removes repeats and finally parses the pairs into the two maps. Parsing is strict, and
 * the exception names the record field that held the bad text.
 */
#include "player/user_data.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "config/comma_pair.h"
#include "platform/core/outside_text.h"
#include "player/user_profile.h"

namespace {

std::string_view Trim(std::string_view text) {
  const char* space = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(space);
  // Text of nothing but white space becomes an empty view, which ParseDecimal refuses.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// A decimal int32 with an optional sign; surrounding white space is allowed, nothing else.
int32_t ParseDecimal(std::string_view text, const char* what) {
  std::string_view t = Trim(text);
  // std::from_chars takes a minus sign but no plus sign, so the plus is removed by hand: " +12 "
  // gives 12.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The parse must also use up the whole text: "12a" stops at the letter and is refused, and
  // "3000000000" sets an error because it does not fit int32.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw std::invalid_argument(std::string(what) + ": \"" + vn::QuoteForLog(text) + "\" is not a decimal integer");
  return value;
}

void AppendAll(std::vector<int32_t>& to, const std::vector<std::string>& from, const char* what) {
  for (const std::string& text : from) to.push_back(ParseDecimal(text, what));
}

void AddPairs(std::map<int32_t, int32_t>& to, const std::vector<std::string>& from, const char* what) {
  for (const std::string& text : from) {
    int32_t key = 0, value = 0;
    if (!CommaPair::TryParse(text, key, value))
      throw std::invalid_argument(std::string(what) + ": \"" + vn::QuoteForLog(text) + "\" is not a pair \"key,value\"");
    // emplace leaves an existing entry alone and reports it, so a repeated key raises an error
    // instead of one of its two values being lost silently.
    if (!to.emplace(key, value).second)
      throw std::invalid_argument(std::string(what) + ": key " + std::to_string(key) + " is given twice");
  }
}

}  // namespace

void UserData::ToUserData(const UserProfile& userProfile) {
  id = userProfile.Version;

  // AppendAll and AddPairs only add. Without this clearing, a second load would keep ids of the
  // earlier state, and map keys already present would be reported as given twice.
  idSkins.clear();
  idLevelsUnlocked.clear();
  idLevelsComplete.clear();
  idAchiementDoned.clear();
  levelsUnlockSpecialId.clear();
  levelsCompleteSpecialId.clear();
  playerUnlockLevel.clear();
  worldAds.clear();
  achievementWin_World.clear();

  AppendAll(idSkins, userProfile.SkinUnlockedId, "SkinUnlockedId");
  AppendAll(idLevelsUnlocked, userProfile.LevelsUnlockId, "LevelsUnlockId");
  AppendAll(idLevelsComplete, userProfile.LevelsCompleteId, "LevelsCompleteId");
  AppendAll(idAchiementDoned, userProfile.AchievementDoneId, "AchievementDoneId");
  AppendAll(levelsUnlockSpecialId, userProfile.LevelsUnlockSpecialId, "LevelsUnlockSpecialId");
  AppendAll(levelsCompleteSpecialId, userProfile.LevelsCompleteSpecialId, "LevelsCompleteSpecialId");
  AppendAll(playerUnlockLevel, userProfile.PlayerUnlockLevel, "PlayerUnlockLevel");

  // Straight copies: a stored negative skill count stays negative until a setter touches it.
  starNumber = userProfile.TotalStar;
  hintSkillNumber = userProfile.NumberHint;
  shadowBallSkillNumber = userProfile.NumberShadow;
  skipSkillNumber = userProfile.NumberSkipBall;
  win_WithOut_Rivive_Number = userProfile.Win_WithOut_Rivive_Number;
  iD_Level_win_WithOut_Rivive = userProfile.ID_Level_Win_WithOut_Rivive;
  isFbShared = userProfile.IsFbShared;
  isRated = userProfile.IsRated;

  // playerUnlockLevel is not among these lists; its repeats stay until UserProfile::ToUserProfile
  // removes them.
  idSkins = Distinct(idSkins);
  idLevelsUnlocked = Distinct(idLevelsUnlocked);
  idLevelsComplete = Distinct(idLevelsComplete);
  idAchiementDoned = Distinct(idAchiementDoned);
  levelsUnlockSpecialId = Distinct(levelsUnlockSpecialId);
  levelsCompleteSpecialId = Distinct(levelsCompleteSpecialId);

  AddPairs(worldAds, userProfile.WorldAds, "WorldAds");
  AddPairs(achievementWin_World, userProfile.AchievementWin_World, "AchievementWin_World");
}

std::vector<int32_t> UserData::Distinct(const std::vector<int32_t>& origi) {
  std::vector<int32_t> out;
  out.reserve(origi.size());
  std::unordered_set<int32_t> seen;
  // The set only answers whether a value was seen; the order comes from the input, so {5, 3, 5, 2,
  // 3} gives {5, 3, 2}.
  for (int32_t value : origi)
    if (seen.insert(value).second) out.push_back(value);
  return out;
}
