/*
 * Works out the asset bundle address once, on first use, and tests world indices against the
 * special list.
 */
#include "config/config_variables.h"

#include <algorithm>

#include "platform/storage/settings.h"

const std::string& ConfigVariables::LINK_ASSET_BUNDLE() {
  static const std::string link = [] {
    std::string value = vn::Settings::Instance().GetString("LINK_ASSET_BUNDLE",
                                                           "file://" + vn::Settings::DataPath() + "/AssetBundles/");
    if (!value.empty() && value.back() != '/') value += '/';  // the address is built by appending
    return value;
  }();
  return link;
}

bool ConfigVariables::IsWorldSpecial(int worldIndex) {
  return std::find(WorldSpecial.begin(), WorldSpecial.end(), worldIndex) != WorldSpecial.end();
}
