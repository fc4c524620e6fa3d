/*
 * Feeds index texts to the parser and checks that a good one can be searched by name and that a
 * bad one is refused as a whole with a matching reason. Two small helpers assemble the JSON by
 * joining strings, so a test can put in values that a JSON library would not write.
 */
#include "platform/resources/pack_index.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Has the form of a digest, 64 lower-case hex digits, but belongs to no pack; these tests need
// only the form.
const std::string SHA(64, 'a');

std::string Index(const std::string& packs) { return "{\"format\": 1, \"packs\": [" + packs + "]}"; }

// `tracks` is pasted in as raw JSON text and the strings are not escaped, so arguments must not
// contain quotes or backslashes.
std::string Pack(const std::string& name, const std::string& sha = SHA, const std::string& tracks = "7") {
  return "{\"name\": \"" + name + "\", \"size\": 10240, \"sha256\": \"" + sha + "\", \"tracks\": " + tracks + "}";
}

TEST(PackIndex, FindsEachPackByName) {
  std::string error;
  auto index = vn::PackIndex::FromText(Index(Pack("bass", SHA, "1") + "," + Pack("driftwood")), &error);
  ASSERT_TRUE(index) << error;
  const vn::PackIndex::Entry* drift = index->Find("driftwood");
  ASSERT_NE(drift, nullptr);
  EXPECT_EQ(drift->size, 10240u);
  EXPECT_EQ(drift->sha256, SHA);
  EXPECT_EQ(drift->tracks, 7u);
  EXPECT_EQ(index->Find("bass")->tracks, 1u);
  // An unknown name gives a null pointer, not an error.
  EXPECT_EQ(index->Find("ember"), nullptr);
}

TEST(PackIndex, RefusesAMalformedIndexWhole) {
  struct Case {
    const char* why;
    std::string text;
    const char* reason;
  };
  // The oversized text is all spaces, which is no JSON object either, so its expected message
  // shows that the length is checked before parsing.
  const Case cases[] = {
      {"nested 80000 levels deep", Index(std::string(80000, '[') + std::string(80000, ']')), "nests deeper"},
      {"not JSON", "{\"format\": 1,", "not a JSON object"},
      {"another format", "{\"format\": 2, \"packs\": []}", "format is not 1"},
      {"no pack list", "{\"format\": 1}", "no \"packs\""},
      {"a pack without a track count", Index("{\"name\": \"bass\", \"size\": 1, \"sha256\": \"" + SHA + "\"}"),
       "pack 0 lacks"},
      {"one name twice", Index(Pack("bass") + "," + Pack("bass")), "comes twice"},
      {"a name with a folder", Index(Pack("../bass")), "not a plain file name"},
      {"an upper-case checksum", Index(Pack("bass", std::string(64, 'A'))), "lower-case hex"},
      {"no tracks", Index(Pack("bass", SHA, "0")), "0 tracks"},
      {"more tracks than a pack may hold", Index(Pack("bass", SHA, "65")), "65 tracks"},
      {"larger than the cap", std::string(vn::PackIndex::MAX_BYTES + 1, ' '), "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_FALSE(vn::PackIndex::FromText(c.text, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 300);
  }
}

}  // namespace
