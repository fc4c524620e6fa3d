#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log_capture.h"
#include "platform/services/local_asset_bundle_manager.h"
#include "platform/storage/storage_test_support.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bundle = vn::AssetBundleManager::Bundle;

const fs::path PACKS = fs::path(VORNELLE_SOURCE_DIR) / "data" / "AssetBundles" / "0.1.3" / "AssetBundles";

// A folder of packs of the test's own: base/ is what the manager serves; a real pack also sits beside it,
// where no name may reach.
class LocalAssetBundleManagerTest : public vntest::EngineTest {
 protected:
  vntest::TempFolder temp;
  std::string base = temp / "base";
  std::unique_ptr<vn::LocalAssetBundleManager> abm = std::make_unique<vn::LocalAssetBundleManager>(loop.mainThread());

  void SetUp() override {
    fs::create_directories(base);
    fs::copy_file(PACKS / "driftwood", base + "/driftwood");
    fs::copy_file(PACKS / "bass", base + "/bass");
    fs::copy_file(PACKS / "bass", temp / "outside");
    fs::copy_file(PACKS / "bass", base + "/ember");  // a pack under another pack's name
    fs::copy_file(PACKS / "index.json", base + "/index.json");
  }

  bool Initialise(const std::string& address) {
    abm->SetBaseAddress(address);
    int answers = 0;
    bool result = false;
    abm->Initialise([&](bool ok) {
      ++answers;
      result = ok;
    });
    EXPECT_EQ(answers, 0) << "answered inside the call";
    Frame();
    EXPECT_EQ(answers, 1);
    return result;
  }

  struct Request {
    std::vector<float> progress;
    int done = 0;
    std::shared_ptr<Bundle> bundle;
  };
  // Each entry holds what arrived for one GetBundle, after one frame.
  Request Get(const std::string& name, bool useCache = true) {
    auto request = std::make_shared<Request>();
    abm->GetBundle(
        name, useCache, [request](float p) { request->progress.push_back(p); },
        [request](std::shared_ptr<Bundle> b) {
          request->done += 1;
          request->bundle = std::move(b);
        });
    EXPECT_EQ(request->done, 0) << "delivered inside the call";
    Frame();
    EXPECT_EQ(request->done, 1) << name;
    return *request;
  }
};

TEST_F(LocalAssetBundleManagerTest, InitialiseServesOnlyExistingFileFolders) {
  struct Case {
    std::string address;
    bool ok;
    const char* why;
  };
  const Case cases[] = {
      {"file://" + base + "/", true, "a file:// folder"},
      {"file://" + base, true, "the trailing slash is optional"},
      {"file://" + temp / "missing/", false, "no such folder"},
      {"file://" + temp / "outside", false, "a file, not a folder"},
      {"https://packs.example.com/0.1.3/AssetBundles/", false, "a scheme this manager cannot serve"},
      {"", false, "no address"},
      {"file://" + temp.Path(), false, "a folder without a pack index"},
  };
  for (const Case& c : cases) {
    abm = std::make_unique<vn::LocalAssetBundleManager>(loop.mainThread());
    vn::LogCapture log(false);
    EXPECT_EQ(Initialise(c.address), c.ok) << c.why;
    EXPECT_EQ(abm->IsReady(), c.ok) << c.why;
    EXPECT_EQ(log.Count(vn::LogLevel::Error), c.ok ? 0 : 1) << c.why;
  }
}

TEST_F(LocalAssetBundleManagerTest, APackArrivesOnTheNextFrameWithItsTracksInManifestOrder) {
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  Request got = Get("driftwood");
  ASSERT_TRUE(got.bundle);
  EXPECT_EQ(got.progress, std::vector<float>{1.0f}) << "whole before it is handed out";
  EXPECT_EQ(got.bundle->Name(), "driftwood");
  std::vector<std::string> names;
  for (const auto& clip : got.bundle->LoadAllAudioClips()) names.push_back(clip->name());
  EXPECT_EQ(names, (std::vector<std::string>{"1_pulse", "2_bass", "3_keys", "4_melody", "5_sax", "6_rim", "7_choir", "8_brushes",
                                                 "9_guitar", "10_vibes", "11_trumpet", "12_organ"}));

  auto keys = got.bundle->LoadAsset("3_keys");
  ASSERT_TRUE(keys);
  EXPECT_EQ(keys->name(), "3_keys");
  std::string error;
  EXPECT_FALSE(got.bundle->LoadAsset("8_strings", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(LocalAssetBundleManagerTest, TheCachedCopyIsHandedOutOnlyWhenAskedFor) {
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  std::shared_ptr<Bundle> first = Get("bass").bundle;
  ASSERT_TRUE(first);
  EXPECT_EQ(Get("bass", true).bundle, first);
  std::shared_ptr<Bundle> fresh = Get("bass", false).bundle;
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, first);
}

TEST_F(LocalAssetBundleManagerTest, RequestsThatCannotBeServedEndInNullWithAReason) {
  {
    vn::LogCapture log(false);
    EXPECT_FALSE(Get("bass").bundle) << "before Initialise";
    EXPECT_TRUE(log.Contains("before the manager was initialised"));
  }
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  struct Case {
    std::string name;
    const char* why;
  };
  const Case cases[] = {
      {"../outside", "a name may not leave the folder"},
      {"sub/bass", "nor name a sub-folder"},
      {"..", "nor the parent"},
      {"", "nor be empty"},
      {"bass\n", "nor carry control characters"},
      {"skyline", "no such pack"},
      {"ember", "the pack inside is another song (its index entry does not match)"},
  };
  for (const Case& c : cases) {
    vn::LogCapture log(false);
    Request got = Get(c.name);
    EXPECT_FALSE(got.bundle) << c.why;
    EXPECT_TRUE(got.progress.empty()) << c.why;
    ASSERT_FALSE(log.Lines().empty()) << c.why;
    EXPECT_EQ(log.Lines().back().text.find('\n'), std::string::npos) << "outside text is quoted: " << c.why;
  }
}

TEST_F(LocalAssetBundleManagerTest, ARequestStillEndsWhenTheManagerIsGoneFirst) {
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  int done = 0;
  std::shared_ptr<Bundle> bundle;
  abm->GetBundle("bass", true, nullptr, [&](std::shared_ptr<Bundle> b) {
    ++done;
    bundle = std::move(b);
  });
  abm.reset();
  Frame();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(bundle);
}

}  // namespace
