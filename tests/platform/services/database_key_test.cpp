/*
 * Checks which strings are accepted as database keys and how a path is split into them, using
 * tables of accepted and refused input. A refusal must give a reason, and a refused path must
 * leave no keys behind.
 */
#include "platform/services/database_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeyCase {
  std::string key;
  bool valid;
  const char* why;
};

TEST(DatabaseKeyTest, KeysThatCouldNameAnotherNodeOrBreakARequestAreRefused) {
  // The NUL row passes its length of 3, since a plain literal would end at "a" and be valid. The
  // bytes C0 AF carry the bits of 2F, so a lax decoder would read them as a slash and let a
  // separator through.
  const KeyCase cases[] = {
      {"local-3f9a2c", true, "a device account id"},
      {"g12345678901234567890", true, "a game-services player id"},
      {"Jo Ann?&=%", true, "characters a URL needs escaped are fine in a key (the REST client encodes them)"},
      {"caf\xC3\xA9", true, "UTF-8 text"},
      {std::string(768, 'a'), true, "the longest key"},
      {std::string(769, 'a'), false, "one byte too long"},
      {"", false, "empty"},
      {"a/b", false, "would name a child node"},
      {"..", false, "a dot"},
      {"a#b", false, "#"},
      {"$id", false, "$"},
      {"a[0]", false, "brackets"},
      {std::string("a\0b", 3), false, "a NUL byte"},
      {"a\nb", false, "a line break"},
      {"a\x7f", false, "DEL"},
      {"\xC3", false, "cut UTF-8"},
      {"\xC0\xAF", false, "an overlong '/'"},
      {"\xED\xA0\x80", false, "a surrogate"},
  };
  for (const KeyCase& c : cases) {
    std::string why;
    EXPECT_EQ(vn::DatabaseKey::IsValid(c.key, &why), c.valid) << c.why;
    EXPECT_EQ(why.empty(), c.valid) << c.why << ": a refusal says why";
  }
}

TEST(DatabaseKeyTest, APathSplitsIntoValidKeysOrNotAtAll) {
  std::vector<std::string> keys;
  ASSERT_TRUE(vn::DatabaseKey::SplitPath("/up/local-1/", keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"up", "local-1"}));
  // The same vector is reused on purpose: keys left from an earlier split must not survive, even
  // when "up" was valid before the bad part.
  ASSERT_TRUE(vn::DatabaseKey::SplitPath("/", keys));
  EXPECT_TRUE(keys.empty()) << "the root";
  for (const char* bad : {"up//a", "up/a.b", "up/../a", "up/a b/$x"}) {
    EXPECT_FALSE(vn::DatabaseKey::SplitPath(bad, keys)) << bad;
    EXPECT_TRUE(keys.empty()) << bad;
  }
}

}  // namespace
