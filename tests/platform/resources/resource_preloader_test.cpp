/*
 * Loads folders of text files through background workers and compares the results with those of a
 * plain store on the same folder, which serves as the reference for both content and order.
 */
#include "platform/resources/resource_preloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_test_support.h"

namespace {

// The cast holds only for assets of kind "text". An entry without an asset shows as its name and
// an empty value.
std::vector<std::string> Texts(const std::vector<vn::ResourceStore::Entry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name + "=" + (e.asset ? *static_cast<std::string*>(e.asset.get()) : ""));
  return out;
}

TEST(ResourcePreloaderTest, FoldersReadOnWorkersComeBackAsAPlainLoadGivesThem) {
  vntest::TempFolder tmp;
  // Each file contains its own path without the extension, so a mixed-up result would show.
  for (const char* name : {"a/Item_10", "a/Item_2", "a/item_1", "b/x", "b/y"})
    ASSERT_TRUE(vn::AtomicFile::WriteAtomic(tmp / (std::string(name) + ".txt"), name));
  vn::ResourceStore plain(tmp.Path());

  vn::ResourcePreloader preloader(tmp.Path());
  preloader.Start("text", "a");
  preloader.Start("text", "b");
  preloader.Start("prefab", "a");  // not a kind for workers: ignored here, read by Take
  // Taken in another order than started.
  EXPECT_EQ(Texts(preloader.Take("text", "b")), Texts(plain.LoadAll("text", "b")));
  std::vector<std::string> a = Texts(preloader.Take("text", "a"));
  // Letter case is ignored and digits count as numbers; plain byte order would give Item_10,
  // Item_2, item_1.
  EXPECT_EQ(a, (std::vector<std::string>{"item_1=a/item_1", "Item_2=a/Item_2", "Item_10=a/Item_10"}));
  EXPECT_EQ(a, Texts(plain.LoadAll("text", "a")));
  EXPECT_EQ(Texts(preloader.Take("text", "missing")), std::vector<std::string>{});
  EXPECT_FALSE(vn::ResourcePreloader::IsThreadSafeKind("prefab"));
}

}  // namespace
