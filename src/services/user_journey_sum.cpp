/*
 * Converts the user-journey record to and from one JSON object. A single table pairs each stored
 * name with a pointer to the matching member, and both directions walk it, so a counter is saved
 * and loaded only if it has an entry there. Writing cannot be stopped by a bad float, while
 * reading is strict and reports unusable data as std::invalid_argument, which TrackingHelper
 * catches to set the file aside.
 */
#include "services/user_journey_sum.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/outside_text.h"

namespace {

using Json = nlohmann::ordered_json;
using Member = std::variant<int32_t UserJourneySum::*, float UserJourneySum::*>;

// The alternative held by the variant tells whether the member is a whole number or a float, and
// so which checks apply to it.
struct Field {
  const char* name;
  Member member;
};

// The stored order; the file and the record agree by name.
const std::vector<Field>& Fields() {
  using U = UserJourneySum;
  // Built once, on first use. ordered_json keeps insertion order, so this is also the order in the
  // file. Entries can be moved freely since reading goes by name, but after a rename the value in
  // an existing file is no longer found and the member keeps its default.
  static const std::vector<Field> fields = {
      {"version", &U::version},
      {"session", &U::session},
      {"session_time_sum", &U::session_time_sum},
      {"gameplay_stage_win", &U::gameplay_stage_win},
      {"gameplay_stage_lose", &U::gameplay_stage_lose},
      {"gameplay_stage_giveup", &U::gameplay_stage_giveup},
      {"gameplay_stage_start", &U::gameplay_stage_start},
      {"gameplay_stage_replay", &U::gameplay_stage_replay},
      {"gameplay_stage_revive", &U::gameplay_stage_revive},
      {"gameplay_duration", &U::gameplay_duration},
      {"ads_rewardedvideo_request", &U::ads_rewardedvideo_request},
      {"ads_rewardedvideo_fill", &U::ads_rewardedvideo_fill},
      {"ads_rewardedvideo_show", &U::ads_rewardedvideo_show},
      {"ads_rewardedvideo_show_failed", &U::ads_rewardedvideo_show_failed},
      {"ads_rewardedvideo_load_failed", &U::ads_rewardedvideo_load_failed},
      {"ads_rewardedvideo_close", &U::ads_rewardedvideo_close},
      {"ads_rewardedvideo_complete", &U::ads_rewardedvideo_complete},
      {"ads_rewardedvideo_click", &U::ads_rewardedvideo_click},
      {"ads_interstitial_request", &U::ads_interstitial_request},
      {"ads_interstitial_fill", &U::ads_interstitial_fill},
      {"ads_interstitial_show", &U::ads_interstitial_show},
      {"ads_interstitial_show_failed", &U::ads_interstitial_show_failed},
      {"ads_interstitial_load_failed", &U::ads_interstitial_load_failed},
      {"ads_interstitial_close", &U::ads_interstitial_close},
      {"ads_interstitial_complete", &U::ads_interstitial_complete},
      {"ads_interstitial_click", &U::ads_interstitial_click},
      {"ads_banner_request", &U::ads_banner_request},
      {"ads_banner_fill", &U::ads_banner_fill},
      {"ads_banner_show", &U::ads_banner_show},
      {"ads_banner_show_failed", &U::ads_banner_show_failed},
      {"ads_banner_load_failed", &U::ads_banner_load_failed},
      {"ads_banner_close", &U::ads_banner_close},
      {"ads_banner_complete", &U::ads_banner_complete},
      {"ads_banner_click", &U::ads_banner_click},
  };
  return fields;
}

}  // namespace

std::string UserJourneySum::ToJson() const {
  Json doc = Json::object();
  for (const Field& f : Fields()) {
    // get_if returns a pointer to the stored member pointer: the inner * fetches the member
    // pointer and this->* applies it to the record.
    if (auto* i = std::get_if<int32_t UserJourneySum::*>(&f.member)) doc[f.name] = this->*(*i);
    // A float that is not finite has no JSON form; the counter starts again from 0 rather than breaking the file.
    else {
      float v = this->*std::get<float UserJourneySum::*>(f.member);
      doc[f.name] = std::isfinite(v) ? v : 0.0f;
    }
  }
  // Without an indent dump() gives a single line, which TrackingHelper relies on when it reads
  // back only the first line of the file.
  return doc.dump();
}

// Fills a fresh record and returns it only when every field present is valid, so a failure never
// leaves the caller with a half-read one. Missing names keep their defaults and unknown names are
// ignored; a file without "version" therefore counts as having the default version.
UserJourneySum UserJourneySum::FromJson(const std::string& text) {
  // Comes before the parse, so a text nested too deeply is refused without building a document
  // from it.
  if (vn::JsonNestsDeeperThan(text)) throw std::invalid_argument("the user journey nests too deeply");
  // The false turns parse exceptions off. The library's own exception type is not
  // std::invalid_argument, so it would pass by the handler in TrackingHelper::loadData.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw std::invalid_argument("the user journey is not valid JSON");
  if (!doc.is_object()) throw std::invalid_argument("the user journey is not a JSON object");
  UserJourneySum out;
  for (const Field& f : Fields()) {
    auto it = doc.find(f.name);
    if (it == doc.end()) continue;
    if (auto* i = std::get_if<int32_t UserJourneySum::*>(&f.member)) {
      // The unsigned test is needed because a value above the int64 range wraps when read as
      // int64: 18446744073709551615 reads as -1 and would pass both range tests. A number written
      // as 3.0 is a float to the library and is refused.
      if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
          it->get<int64_t>() > std::numeric_limits<int32_t>::max() ||
          (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())))
        throw std::invalid_argument(std::string("user journey field ") + f.name + " must be a 32-bit whole number");
      out.*(*i) = static_cast<int32_t>(it->get<int64_t>());
    } else {
      // Whole numbers are accepted for float members too, so both 12 and 12.5 load.
      if (!it->is_number()) throw std::invalid_argument(std::string("user journey field ") + f.name + " must be a number");
      out.*std::get<float UserJourneySum::*>(f.member) = it->get<float>();
    }
  }
  return out;
}
