/*
 * Writes small files into a temporary folder and checks what a resource store rooted there makes
 * of them: which file a kind and an extensionless path pick, what is cached, and which paths are
 * turned down. Tests write through Put, then ask by Load, LoadAll or a typed wrapper. Failures
 * show as a null or empty result plus log lines, so a LogCapture has to be alive before the call
 * it watches. One test goes the long way round: a prefab field holds a path, the field traits ask
 * the reader for the asset, and a registered loader builds it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/render/texture.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/field_table.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_test_support.h"

// A stand-in for an asset kind another subsystem registers (a clip, a material).
struct StoreTestClip {
  std::string text;
};

// This specialization has to stand before Reflect below names the clip field, since a template may
// not be specialized after its first implicit use.
template <>
struct vn::FieldTraits<std::shared_ptr<StoreTestClip>> {
  static constexpr bool kHasRefs = false;
  static void Read(std::shared_ptr<StoreTestClip>& m, const nlohmann::json& j, PrefabReader& r) {
    // The JSON holds the resource path, not the clip, and get throws when the value is not a
    // string. The kind has to match the one given to RegisterLoader.
    m = r.Asset<StoreTestClip>("testclip", j.get<std::string>());
  }
  // Writing drops the path, so the field goes one way only: from prefab text into memory.
  static void Write(const std::shared_ptr<StoreTestClip>&, nlohmann::json& j, PrefabWriter&) { j = nullptr; }
  static void Remap(std::shared_ptr<StoreTestClip>&, const RefRemap&) {}
};

namespace {

class StoreTestClipHolder : public vn::Component {
  VN_COMPONENT(StoreTestClipHolder, vn::Component)
  std::shared_ptr<StoreTestClip> clip;
};

void StoreTestClipHolder::Reflect(vn::FieldTable<StoreTestClipHolder>& f) { f.Field("clip", &StoreTestClipHolder::clip); }
VN_DEFINE_COMPONENT(StoreTestClipHolder)

class ResourceStoreTest : public ::testing::Test {
 protected:
  ResourceStoreTest() { vn::ComponentRegistry::Register<StoreTestClipHolder>(); }  // the prefabs name it
  vntest::TempFolder tmp;
  // Declared after tmp because its constructor needs the folder path; members are also destroyed
  // in reverse, so the store goes before the folder.
  vn::ResourceStore store{tmp.Path()};
  // A failed write is a fatal failure, but ASSERT returns only from Put and the test body runs on.
  // Nested paths are passed without making their folders first, so the tests count on WriteAtomic
  // to create them.
  void Put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(vn::AtomicFile::WriteAtomic(tmp / path, bytes)); }
  // Keeps the order of the entries, so comparing the result checks sorting as well as content.
  std::vector<std::string> Names(const std::vector<vn::ResourceStore::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.path);
    return out;
  }
};

TEST(NaturalOrderTest, NumbersCompareByValue) {
  std::vector<std::string> names = {"Level_10", "Level_2", "level_3", "Level_1", "Level_02", "Level_1a",
                                    "Level",    "Level_100", "Level_9"};
  std::sort(names.begin(), names.end(), vn::ResourceStore::NaturalLess);
  // Digit runs count as numbers, so 9 comes before 10. Equal values fall back to the shorter run
  // (2 before 02), and case does not keep level_3 from its place between 2 and 9.
  EXPECT_EQ(names, (std::vector<std::string>{"Level", "Level_1", "Level_1a", "Level_2", "Level_02", "level_3",
                                             "Level_9", "Level_10", "Level_100"}));
  // A total order: names that differ only in case still have a fixed order.
  EXPECT_TRUE(vn::ResourceStore::NaturalLess("A", "a"));
  EXPECT_FALSE(vn::ResourceStore::NaturalLess("a", "A"));
  EXPECT_FALSE(vn::ResourceStore::NaturalLess("x", "x"));
  // Text order would put the run of nines last, because 9 sorts after 1; by value it comes first.
  EXPECT_TRUE(vn::ResourceStore::NaturalLess("a99999999999999999999", "a100000000000000000000"))
      << "runs longer than any integer type";
}

TEST_F(ResourceStoreTest, LoadAllGivesOneKindOfOneFolderInNaturalOrder) {
  // Written as 10, 2, 1, so neither the order of writing nor text order (1, 10, 2) matches the
  // expected 1, 2, 10.
  for (const char* n : {"Level_10", "Level_2", "Level_1"}) Put(std::string("Prefabs/Levels/") + n + ".json", R"({"name": "L"})");
  Put("Prefabs/Levels/notes.txt", "not a prefab extension");
  // A name with a leading dot is left out although its extension fits.
  Put("Prefabs/Levels/.Level_0.json", "{}");
  Put("Prefabs/Levels/Old/Level_3.json", R"({"name": "old"})");
  // The folder name begins with the text "Prefabs/Levels", so a bare prefix match would wrongly
  // take it in.
  Put("Prefabs/Levels Hint/Level_1.json", R"({"name": "hint"})");

  EXPECT_EQ(Names(store.LoadAll("prefab", "Prefabs/Levels")),
            (std::vector<std::string>{"Prefabs/Levels/Level_1", "Prefabs/Levels/Level_2", "Prefabs/Levels/Level_10"}));
  // The trailing slash must not show in the resulting paths, for instance as a double slash.
  auto all = store.LoadAll("prefab", "Prefabs/Levels/", /*recursive=*/true);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Prefabs/Levels/Level_1", "Prefabs/Levels/Level_2",
                                                  "Prefabs/Levels/Level_10", "Prefabs/Levels/Old/Level_3"}));
  EXPECT_EQ(all.back().name, "Level_3");
  // Compares pointers: listing a folder and loading a single path have to share the cache.
  EXPECT_EQ(all.front().asset, store.Load("prefab", "Prefabs/Levels/Level_1")) << "one cached template";
  EXPECT_TRUE(store.LoadAll("prefab", "Prefabs/Nowhere").empty());
}

TEST_F(ResourceStoreTest, TextTriesItsExtensionsInOrder) {
  Put("Datas/list_shop.txt", "ID\tNAME\n");
  Put("Datas/list_shop.json", "{}");
  // The length is given because the first byte is zero; built from a plain C string the content
  // would be empty.
  Put("Datas/table.bytes", std::string("\0\1", 2));
  EXPECT_EQ(*store.LoadText("Datas/list_shop"), "ID\tNAME\n");
  EXPECT_EQ(*store.LoadText("Datas//table"), std::string("\0\1", 2));
  // Three files make two resources, since list_shop.txt and list_shop.json share one path. It
  // sorts before table, hence index 0 below.
  auto entries = store.LoadAll("text", "Datas");
  ASSERT_EQ(entries.size(), 2u) << "one entry per resource, the file Load picks";
  // The cast checks nothing at run time; it relies on the text kind storing a std::string.
  EXPECT_EQ(*std::static_pointer_cast<std::string>(entries[0].asset), "ID\tNAME\n");
}

TEST_F(ResourceStoreTest, MissingBrokenAndRefusedResourcesGiveNullAndALogLine) {
  Put("Prefabs/Broken.json", "{ \"name\": ");
  Put("Prefabs/NotAnObject.json", "[1]");
  Put("Textures/fake.png", "not a png at all, just text");
  // Lies inside the root, so the ".." and absolute paths below would reach a real file if they
  // were resolved. Their refusal therefore depends on the form of the path, not on a missing file.
  Put("secret.txt", "outside");
  store.RegisterLoader("throwing", {"bin"}, [](const std::string&) -> std::shared_ptr<void> {
    throw std::runtime_error("decoder failed");
  });
  Put("Sounds/bad.bin", "x");
  // The reason text is also data: rows whose reason starts with "refused" must log a refusal.
  struct Case {
    const char* kind;
    std::string path;
    const char* why;
  } cases[] = {
      {"text", "Datas/none", "missing"},
      {"prefab", "Prefabs/Broken", "cut-off JSON"},
      {"prefab", "Prefabs/NotAnObject", "JSON but not a prefab"},
      {"image", "Textures/fake", "not a PNG"},
      {"throwing", "Sounds/bad", "the loader throws"},
      {"nokind", "Sounds/bad", "no loader for the kind"},
      {"text", "Datas/../secret", "refused: '..' inside"},
      {"text", "../" + std::filesystem::path(tmp.Path()).filename().string() + "/secret", "refused: leaves the root"},
      {"text", tmp / "secret", "refused: absolute"},
      {"text", "", "refused: empty"},
  };
  for (const auto& c : cases) {
    // A new capture for each row, so a line logged by one case cannot satisfy the next.
    vn::LogCapture log;
    EXPECT_EQ(store.Load(c.kind, c.path), nullptr) << c.why;
    EXPECT_FALSE(log.Lines().empty()) << c.why;
    // Compares two booleans, so a row that is merely missing or broken fails if it logs a refusal.
    EXPECT_EQ(log.Contains("Refused"), std::string(c.why).starts_with("refused")) << c.why;
  }
  vn::LogCapture log;
  EXPECT_TRUE(store.LoadAll("prefab", "Prefabs").empty()) << "broken entries are left out";
  EXPECT_TRUE(store.LoadAll("text", "..").empty());
}

TEST_F(ResourceStoreTest, LinksThatLeadOutOfTheRootAreRefusedAndNamesAreLoggedOnOneLine) {
  vntest::TempFolder outside;
  ASSERT_TRUE(vn::AtomicFile::WriteAtomic(outside / "secret.txt", "outside"));
  std::filesystem::create_directories(outside / "Stolen");
  ASSERT_TRUE(vn::AtomicFile::WriteAtomic(outside / "Stolen/key.txt", "outside too"));
  Put("Datas/inside.txt", "inside");
  std::filesystem::create_symlink(outside / "secret.txt", tmp / "Datas/leak.txt");
  std::filesystem::create_symlink(tmp / "Datas/inside.txt", tmp / "Datas/alias.txt");
  // Here the link sits in the middle of the path, where a look at the last name alone would miss
  // it.
  std::filesystem::create_symlink(outside / "Stolen", tmp / "Datas/Stolen");

  vn::LogCapture log;
  EXPECT_EQ(store.LoadText("Datas/leak"), nullptr);
  EXPECT_EQ(store.LoadText("Datas/Stolen/key"), nullptr) << "through a linked folder";
  EXPECT_TRUE(log.Contains("out of the resource folder"));
  ASSERT_NE(store.LoadText("Datas/alias"), nullptr) << "a link that stays inside is fine";
  // The alias is listed as a resource of its own beside its target, while leak is left out.
  EXPECT_EQ(Names(store.LoadAll("text", "Datas")), (std::vector<std::string>{"Datas/alias", "Datas/inside"}));

  // Drops the earlier refusals, as the loop below demands the escaped name in every captured line.
  log.Clear();
  EXPECT_EQ(store.LoadText("Datas/x\nERROR forged\r"), nullptr);
  // With no lines at all the loop would pass without checking anything.
  ASSERT_FALSE(log.Lines().empty());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("x\\nERROR forged\\r"), std::string::npos) << line.text;
  }
}

TEST_F(ResourceStoreTest, ImageSizeComesFromTheHeaderAndPixelsOnDemand) {
  std::vector<uint8_t> rgba(3 * 5 * 4);
  // Wraps modulo 256: the last index, 59, gives 413 and is stored as 157. Neighbouring bytes
  // differ, so swapped channels or rows would show.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
  std::string error;
  ASSERT_TRUE(vn::Texture(3, 5, rgba).SavePng(tmp / "Textures/Shop/skin_2.png", &error)) << error;

  auto image = store.LoadImage("Textures/Shop/skin_2");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->height(), 5);
  EXPECT_EQ(image->pixels(), rgba);

  // A header alone is enough for the size; decoding the cut-off rest fails with a log line.
  std::string bytes;
  vn::AtomicFile::ReadFile(tmp / "Textures/Shop/skin_2.png", bytes);
  // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk (4 length, 4 type, 13 data, 4
  // checksum), so 33 bytes hold the size and no pixel data.
  Put("Textures/Shop/cut.png", bytes.substr(0, 33));
  auto cut = store.LoadImage("Textures/Shop/cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->width(), 3);
  // Made after the load, so the line it finds comes from reading the pixels.
  vn::LogCapture log;
  EXPECT_TRUE(std::as_const(*cut).pixels().empty()) << "read, not written: the picture stays its PNG";
  EXPECT_TRUE(log.Contains("cut"));
}

TEST_F(ResourceStoreTest, PrefabAssetFieldsResolveThroughRegisteredKindsOnce) {
  int loads = 0;
  store.RegisterLoader("testclip", {".clip"}, [&loads](const std::string& file) {
    ++loads;
    std::string text;
    vn::AtomicFile::ReadFile(file, text);
    return std::make_shared<StoreTestClip>(StoreTestClip{text});
  });
  Put("Sounds/SFX/Click_Button.clip", "click");
  const char* prefab = R"({"name": "Beat", "components": [
      {"type": "StoreTestClipHolder", "fields": {"clip": "Sounds/SFX/Click_Button"}}]})";
  Put("Prefabs/Players/PlayerBalls/Ball_1.json", prefab);
  Put("Prefabs/Players/PlayerBalls/Ball_2.json", prefab);

  auto balls = store.LoadAllAs<vn::GameObject>("prefab", "Prefabs/Players/PlayerBalls");
  ASSERT_EQ(balls.size(), 2u);
  auto* holder = balls[0].second->GetComponent<StoreTestClipHolder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->clip, nullptr);
  EXPECT_EQ(holder->clip->text, "click");
  // Pointer equality: both prefabs hold the same clip, not two equal ones.
  EXPECT_EQ(balls[1].second->GetComponent<StoreTestClipHolder>()->clip, holder->clip);
  EXPECT_EQ(store.LoadPrefab("Prefabs/Players/PlayerBalls/Ball_1"), balls[0].second);
  EXPECT_EQ(loads, 1) << "each asset is loaded once per store";

  // Shared loaders reach stores made later, and a store's own loader wins over a shared one.
  vn::ResourceStore::RegisterSharedLoader("testclip", {".clip"}, [](const std::string&) {
    return std::make_shared<StoreTestClip>(StoreTestClip{"shared"});
  });
  // Reads the same folder, yet gives "shared" because the shared loader ignores the file.
  vn::ResourceStore other(tmp.Path());
  EXPECT_EQ(other.LoadAs<StoreTestClip>("testclip", "Sounds/SFX/Click_Button")->text, "shared");
  // Without this the cached "click" would come back and show nothing about which loader wins.
  store.ClearCache();
  EXPECT_EQ(store.LoadAs<StoreTestClip>("testclip", "Sounds/SFX/Click_Button")->text, "click");
}

}  // namespace
