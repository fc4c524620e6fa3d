#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log_capture.h"
#include "platform/services/url_asset_bundle_manager.h"
#include "platform/storage/storage_test_support.h"
#include "support/engine_fixture.h"
#include "support/fault_server.h"
#include "support/nginx_server.h"
#include "platform/resources/pack_index.h"

namespace {

namespace fs = std::filesystem;
using Bundle = vn::AssetBundleManager::Bundle;

// Both fixtures read the real packs from here. Tests damage only copies of them, on disk or in
// memory.
const fs::path PACKS = fs::path(VORNELLE_SOURCE_DIR) / "data" / "AssetBundles" / "0.1.3" / "AssetBundles";

// A folder of packs of the test's own: base/ is what the manager serves; a real pack also sits beside it,
// where no name may reach.
class UrlAssetBundleManagerTest : public vntest::EngineTest {
 protected:
  // Declared first because base and abm are initialised from it. Members are destroyed in reverse
  // order, so the manager goes before its folder does.
  vntest::TempFolder temp;
  std::string base = temp / "base";
  std::unique_ptr<vn::UrlAssetBundleManager> abm = std::make_unique<vn::UrlAssetBundleManager>(loop.mainThread(), vn::UrlAssetBundleManager::Options{temp / "cache", {}});

  void SetUp() override {
    fs::create_directories(base);
    fs::copy_file(PACKS / "driftwood", base + "/driftwood");
    fs::copy_file(PACKS / "bass", base + "/bass");
    // A pack that would load if it were reached, so refusing "../outside" later shows that the
    // name was turned down and not that the file was missing.
    fs::copy_file(PACKS / "bass", temp / "outside");
    fs::copy_file(PACKS / "bass", base + "/ember");  // a pack under another pack's name
    // The index is copied whole, so it also lists packs whose files are not in base/, such as
    // skyline.
    fs::copy_file(PACKS / "index.json", base + "/index.json");
  }

  bool Initialise(const std::string& address) {
    abm->SetBaseAddress(address);
    // Counting the calls catches both an answer given too early and one given twice. The callback
    // holds these locals by reference, so it has to run in the Frame() below, before this method
    // returns.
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
    // The callbacks share ownership of the record, so it stays valid for as long as the manager
    // keeps them. The caller gets a copy of its state after one frame.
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

TEST_F(UrlAssetBundleManagerTest, InitialiseServesOnlyExistingFileFolders) {
  struct Case {
    std::string address;
    bool ok;
    const char* why;
  };
  // In these rows / binds tighter than +, so the path is joined first and the scheme is put in
  // front of the result. The folder of the last row exists and holds base/ and outside, but no
  // index.json of its own.
  const Case cases[] = {
      {"file://" + base + "/", true, "a file:// folder"},
      {"file://" + base, true, "the trailing slash is optional"},
      {"file://" + temp / "missing/", false, "no such folder"},
      {"file://" + temp / "outside", false, "a file, not a folder"},
      {"ftp://packs.example.com/0.1.3/AssetBundles/", false, "a scheme this manager cannot serve"},
      {"", false, "no address"},
      {"file://" + temp.Path(), false, "a folder without a pack index"},
  };
  for (const Case& c : cases) {
    // A new manager for each case, so that one which became ready in an earlier row cannot make a
    // later row look ready.
    abm = std::make_unique<vn::UrlAssetBundleManager>(loop.mainThread(), vn::UrlAssetBundleManager::Options{temp / "cache", {}});
    vn::LogCapture log(false);
    EXPECT_EQ(Initialise(c.address), c.ok) << c.why;
    EXPECT_EQ(abm->IsReady(), c.ok) << c.why;
    EXPECT_EQ(log.Count(vn::LogLevel::Error), c.ok ? 0 : 1) << c.why;
  }
}

TEST_F(UrlAssetBundleManagerTest, APackArrivesOnTheNextFrameWithItsTracksInManifestOrder) {
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  Request got = Get("driftwood");
  ASSERT_TRUE(got.bundle);
  EXPECT_EQ(got.progress, std::vector<float>{1.0f}) << "whole before it is handed out";
  EXPECT_EQ(got.bundle->Name(), "driftwood");
  // The order must be the manifest's and not that of sorted names: as strings, "10_vibes" comes
  // before "1_pulse" because '0' is less than '_', and tracks 10 to 12 would lead the list.
  std::vector<std::string> names;
  for (const auto& clip : got.bundle->LoadAllAudioClips()) names.push_back(clip->name());
  EXPECT_EQ(names, (std::vector<std::string>{"1_pulse", "2_bass", "3_keys", "4_melody", "5_sax", "6_rim", "7_choir", "8_brushes",
                                                 "9_guitar", "10_vibes", "11_trumpet", "12_organ"}));

  auto keys = got.bundle->LoadAsset("3_keys");
  ASSERT_TRUE(keys);
  EXPECT_EQ(keys->name(), "3_keys");
  std::string error;
  // Track 8 is "8_brushes", so this shares its number with a real track. The whole name has to
  // match, and the failed lookup fills in the error text.
  EXPECT_FALSE(got.bundle->LoadAsset("8_strings", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(UrlAssetBundleManagerTest, TheCachedCopyIsHandedOutOnlyWhenAskedFor) {
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  // Holding on to the first bundle keeps its address in use, so the comparisons below tell one
  // object from another and cannot be fooled by reused memory.
  std::shared_ptr<Bundle> first = Get("bass").bundle;
  ASSERT_TRUE(first);
  EXPECT_EQ(Get("bass", true).bundle, first);
  std::shared_ptr<Bundle> fresh = Get("bass", false).bundle;
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, first);
}

TEST_F(UrlAssetBundleManagerTest, RequestsThatCannotBeServedEndInNullWithAReason) {
  {
    // Even a request made too early follows the usual path: Get checks that its null arrives on
    // the next frame and not inside the call.
    vn::LogCapture log(false);
    EXPECT_FALSE(Get("bass").bundle) << "before Initialise";
    EXPECT_TRUE(log.Contains("before the manager was initialised"));
  }
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  struct Case {
    std::string name;
    const char* why;
  };
  // Two of these rows pass as names and fail later: skyline is in the index but has no file here,
  // and the file called ember holds the bass pack, which does not match ember's index entry.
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
    // A refused request reports no progress at all, so a caller's progress display does not move
    // for a pack that will not come.
    EXPECT_TRUE(got.progress.empty()) << c.why;
    // An ASSERT, because back() on an empty list would be undefined behaviour. The row "bass\n" is
    // the one that puts a raw line break at risk of reaching the log.
    ASSERT_FALSE(log.Lines().empty()) << c.why;
    EXPECT_EQ(log.Lines().back().text.find('\n'), std::string::npos) << "outside text is quoted: " << c.why;
  }
}

TEST_F(UrlAssetBundleManagerTest, ARequestStillEndsWhenTheManagerIsGoneFirst) {
  ASSERT_TRUE(Initialise("file://" + base + "/"));
  int done = 0;
  std::shared_ptr<Bundle> bundle;
  // A null progress callback is accepted. The locals captured by reference outlive the Frame()
  // that delivers the answer.
  abm->GetBundle("bass", true, nullptr, [&](std::shared_ptr<Bundle> b) {
    ++done;
    bundle = std::move(b);
  });
  // The manager is destroyed between the request and the frame that answers it, so the pending
  // answer may not depend on it. Here the answer still carries the bundle, whereas an http
  // download left open in the same way ends in null.
  abm.reset();
  Frame();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(bundle);
}

}  // namespace

namespace {

namespace fs = std::filesystem;
using Reply = vntest::FaultServer::Reply;

// Binary mode keeps the bytes exactly as the index's size and checksum describe them. A pack that
// cannot be opened gives an empty string rather than an error.
std::string ReadPack(const std::string& name) {
  std::ifstream in(PACKS / name, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// The manager over http:// with quick retries, its device cache in a folder of the test's own, and a way
// to wait for answers while frames go by.
class RemoteBundleTest : public vntest::EngineTest {
 protected:
  vntest::TempFolder temp;
  std::string cacheFolder = temp / "AssetBundles";
  std::unique_ptr<vn::UrlAssetBundleManager> abm;
  // Read straight from the source tree, so the expected values do not depend on the index that the
  // manager downloads or keeps.
  std::shared_ptr<const vn::PackIndex> index = vn::PackIndex::LoadFile((PACKS / "index.json").string());

  // With 0 retries a single fault ends the request, which the refusal tests need. With 1 the same
  // request gets a second attempt, which the resume test needs. The short delay keeps the repeats
  // quick.
  static vn::HttpClient::Options Quick(int retries) {
    vn::HttpClient::Options http;
    http.retries = retries;
    http.retryDelaySeconds = 0.02;
    http.connectTimeoutSeconds = 2;
    return http;
  }

  bool Start(const std::string& base, int retries = 1) {
    // The new manager is built before the assignment destroys the old one. A test that needs the
    // old one gone before it touches the cache folder sets abm to null first.
    abm = std::make_unique<vn::UrlAssetBundleManager>(loop.mainThread(),
                                                      vn::UrlAssetBundleManager::Options{cacheFolder, Quick(retries)});
    abm->SetBaseAddress(base);
    // Empty means that no answer has come yet, which a plain bool could not tell from a failed
    // start. After a timeout it is still empty and counts as false.
    std::optional<bool> answer;
    abm->Initialise([&](bool ok) { answer = ok; });
    PumpUntil([&] { return answer.has_value(); });
    return answer.value_or(false);
  }

  template <class Pred>
  void PumpUntil(Pred done, double seconds = 20) {
    // ASSERT_TRUE returns only from this helper, which must therefore be void. The caller carries
    // on after a timeout and has to cope with a missing answer.
    ASSERT_TRUE(FramesUntil(done, seconds)) << "no answer within " << seconds << " s";
  }

  struct Got {
    int done = 0;
    std::vector<float> progress;
    std::shared_ptr<Bundle> bundle;
  };
  // Returns at once without running a frame, so several requests can be open together. The record
  // fills in while the caller pumps.
  std::shared_ptr<Got> Ask(const std::string& name) {
    auto got = std::make_shared<Got>();
    abm->GetBundle(
        name, true, [got](float p) { got->progress.push_back(p); },
        [got](std::shared_ptr<Bundle> b) {
          ++got->done;
          got->bundle = std::move(b);
        });
    return got;
  }
  std::shared_ptr<Bundle> Get(const std::string& name) {
    auto got = Ask(name);
    PumpUntil([&] { return got->done > 0; });
    EXPECT_EQ(got->done, 1);
    return got->bundle;
  }

  // The checksum is part of the file name, so a changed index entry leads to a different file and
  // an old copy is not taken for the new one. The name must be in the index, since the result of
  // Find is used unchecked.
  std::string CachedPath(const std::string& name) const { return cacheFolder + "/" + name + "-" + index->Find(name)->sha256; }
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception. Sorting is needed because directory order is unspecified.
    for (const auto& e : fs::directory_iterator(cacheFolder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The fault server holding the packaged packs under /packs/.
class FaultyServerBundleTest : public RemoteBundleTest {
 protected:
  vntest::FaultServer server;
  std::string base = server.Url("/packs/");

  void SetUp() override {
    // These are the standing replies. A ServeOnce in a test takes the place of one of them for a
    // single request, after which the good pack is served again.
    server.Serve("/packs/index.json", Reply::Ok(ReadPack("index.json")));
    for (const auto& entry : index->Entries()) server.Serve("/packs/" + entry.name, Reply::Ok(ReadPack(entry.name)));
  }
};

// Each fault ends the request in null and leaves nothing under the pack's name; the next request, with the
// server mended, gets the pack.
TEST_F(FaultyServerBundleTest, AFaultyDownloadIsRefusedLeavesNothingAndTheNextRequestSucceeds) {
  ASSERT_TRUE(Start(base, /*retries=*/0));
  std::string wrong = ReadPack("bass");
  // Changes one byte in the middle and keeps the length, so the size check passes and only the
  // checksum can tell.
  wrong[wrong.size() / 2] ^= 0x55;
  struct Case {
    Reply fault;
    std::string nextRange;  // what the mended request asks for
    const char* why;
  };
  // After the cut at 4000, bytes 0 to 3999 are on the device and the next request starts at offset
  // 4000. An empty range means that the next request asks for the whole pack.
  const Case cases[] = {
      {Reply::Ok(ReadPack("bass")).WithCut(4000), "bytes=4000-", "a body cut short: its part is resumed next time"},
      {Reply::Ok(wrong), "", "a wrong checksum: the part is dropped"},
      {Reply::Status(500), "", "a server error"},
      {Reply::Ok(ReadPack("bass") + std::string(512, '\0')), "", "more than the index says"},
      {Reply::Redirect("file:///etc/passwd"), "", "a redirect to another scheme"},
  };
  for (const Case& c : cases) {
    abm = nullptr;
    // Clears packs and parts of the previous case, which could otherwise answer the request or
    // turn it into a resumed one. The manager is dropped first so that nothing is using the
    // folder.
    fs::remove_all(cacheFolder);
    ASSERT_TRUE(Start(base, 0)) << c.why;
    server.ServeOnce("/packs/bass", c.fault);
    vn::LogCapture log(false);
    auto first = Ask("bass");
    PumpUntil([&] { return first->done > 0; });
    EXPECT_FALSE(first->bundle) << c.why;
    // Lower values may have been reported while bytes came in, but 1 is kept for a pack that
    // passed its checks.
    EXPECT_TRUE(std::find(first->progress.begin(), first->progress.end(), 1.0f) == first->progress.end()) << c.why;
    EXPECT_TRUE(log.Contains("bass")) << "the refusal is logged: " << c.why;
    // Worker clean-up of the part runs a moment after the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(CachedPath("bass"))) << c.why;

    std::shared_ptr<Bundle> second = Get("bass");
    EXPECT_TRUE(second) << c.why;
    EXPECT_EQ(server.Requests().back().range, c.nextRange) << c.why;
    // The exact list also shows that no part file outlives the successful download.
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"bass-" + index->Find("bass")->sha256, "index.json"})) << c.why;
  }
}

TEST_F(FaultyServerBundleTest, ADroppedDownloadResumesByRangeWithinOneRequest) {
  ASSERT_TRUE(Start(base, 1));
  const std::string pack = ReadPack("driftwood");
  // The division rounds down, so a pack of 10000 bytes would be cut after 3333 and resumed with
  // "bytes=3333-". The retry allowed by Start makes that second attempt inside the same request.
  server.ServeOnce("/packs/driftwood", Reply::Ok(pack).WithCut(pack.size() / 3));
  auto got = Ask("driftwood");
  PumpUntil([&] { return got->done > 0; });
  ASSERT_TRUE(got->bundle);
  EXPECT_EQ(server.Requests().back().range, "bytes=" + std::to_string(pack.size() / 3) + "-");
  EXPECT_TRUE(std::is_sorted(got->progress.begin(), got->progress.end())) << "progress never goes down";
  EXPECT_EQ(got->progress.back(), 1.0f);
  EXPECT_EQ(std::count(got->progress.begin(), got->progress.end(), 1.0f), 1) << "1 only once checked";
}

TEST_F(FaultyServerBundleTest, RequestsForOnePackShareOneDownload) {
  ASSERT_TRUE(Start(base));
  // Both requests are made before any frame runs, so the second finds the first still open and
  // joins it. Both then receive the same bundle object.
  auto a = Ask("lanterns");
  auto b = Ask("lanterns");
  PumpUntil([&] { return a->done > 0 && b->done > 0; });
  EXPECT_TRUE(a->bundle);
  EXPECT_EQ(a->bundle, b->bundle);
  EXPECT_EQ(server.RequestCount("/packs/lanterns"), 1u);
}

// What is on the device is checked before use: a damaged copy or one of an older index entry is replaced.
TEST_F(FaultyServerBundleTest, ADamagedOrOutdatedCachedPackIsFetchedAgain) {
  ASSERT_TRUE(Start(base));
  ASSERT_TRUE(Get("bass"));
  ASSERT_TRUE(Get("skyline"));
  // Drops the bundles held in memory, so the next start has to go by the files on the device.
  abm = nullptr;
  {
    // Opening for both reading and writing keeps the contents, where writing alone would empty the
    // file. Bytes 600 to 603 change and the size does not, so the damage shows only when the
    // contents are checked.
    std::fstream damaged(CachedPath("bass"), std::ios::in | std::ios::out | std::ios::binary);
    damaged.seekp(600);
    damaged.write("XXXX", 4);
  }
  // A name in the cache's own form with a checksum of the right length, 64 characters, that is not
  // the one in the index.
  const std::string outdated = cacheFolder + "/skyline-" + std::string(64, 'a');
  fs::rename(CachedPath("skyline"), outdated);

  ASSERT_TRUE(Start(base));
  EXPECT_TRUE(Get("bass"));
  EXPECT_TRUE(Get("skyline"));
  // One download from before the damage and one after it. A count of 1 would mean that the bad
  // copy was used.
  EXPECT_EQ(server.RequestCount("/packs/bass"), 2u);
  EXPECT_EQ(server.RequestCount("/packs/skyline"), 2u);
  EXPECT_TRUE(fs::exists(CachedPath("skyline")));
  EXPECT_FALSE(fs::exists(outdated)) << "the old version goes once the new one is in";
  const auto files = CacheFiles();
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.find(".broken-") != std::string::npos; }), 1)
      << "the damaged copy is set aside";
}

TEST_F(FaultyServerBundleTest, AnOpenRequestEndsInNullWhenTheManagerGoes) {
  ASSERT_TRUE(Start(base));
  server.Serve("/packs/ember", Reply::Ok(ReadPack("ember")).WithStall(1000));
  auto got = Ask("ember");
  Frame();
  // The reply is still stalled, so this ends an open download. Its callback must nevertheless be
  // called, or the caller would wait for ever.
  abm = nullptr;
  PumpUntil([&] { return got->done > 0; }, 5);
  EXPECT_FALSE(got->bundle);
  // Further frames give a second, late answer the chance to show itself.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(got->done, 1);
  server.Stop();
}

// The whole catalogue from nginx, then a start with the server gone.
TEST_F(RemoteBundleTest, TheCatalogueComesFromNginxAndThenFromTheDeviceWithTheServerGone) {
  vntest::NginxServer nginx(std::string(VORNELLE_SOURCE_DIR) + "/data/AssetBundles");
  ASSERT_TRUE(nginx.Running()) << nginx.Error();
  // This leads to the same folder as PACKS, so the index loaded by the fixture describes exactly
  // what nginx serves.
  const std::string base = nginx.Url() + "0.1.3/AssetBundles/";
  ASSERT_TRUE(Start(base));
  std::vector<std::shared_ptr<Got>> all;
  // The whole catalogue is requested at once. Records are added in index order, so all[i] belongs
  // to Entries()[i] in the checks below.
  for (const auto& entry : index->Entries()) all.push_back(Ask(entry.name));
  PumpUntil([&] { return std::all_of(all.begin(), all.end(), [](const auto& g) { return g->done > 0; }); });
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_TRUE(all[i]->bundle) << index->Entries()[i].name;
    EXPECT_EQ(all[i]->bundle->Name(), index->Entries()[i].name);
    EXPECT_EQ(fs::file_size(CachedPath(index->Entries()[i].name)), index->Entries()[i].size);
  }
  EXPECT_EQ(CacheFiles().size(), index->Entries().size() + 1) << "the packs and the kept index, no part files";

  nginx.Stop();
  // With both the server and the manager gone, the index and the packs can come only from the
  // cache folder.
  abm = nullptr;
  vn::LogCapture log(false);
  ASSERT_TRUE(Start(base)) << "the kept index serves a start without a connection";
  EXPECT_TRUE(log.Contains("cached on this device"));
  for (const auto& entry : index->Entries()) {
    std::shared_ptr<Bundle> bundle = Get(entry.name);
    ASSERT_TRUE(bundle) << entry.name;
    EXPECT_EQ(bundle->LoadAllAudioClips().size(), entry.tracks);
  }
}

TEST_F(RemoteBundleTest, AFirstStartWithoutServerOrWithABadIndexFailsInitialise) {
  const int port = vntest::NginxServer::FreePort();
  // Nothing has been cached yet, so there is no kept index to fall back on as in the test above.
  EXPECT_FALSE(Start("http://127.0.0.1:" + std::to_string(port) + "/", 0));
  EXPECT_FALSE(abm->IsReady());

  vntest::FaultServer server;
  // Apart from the name this entry has a plausible form, including a checksum of 64 characters, so
  // the refusal turns on "../escape".
  server.Serve("/index.json", Reply::Ok("{\"format\":1,\"packs\":[{\"name\":\"../escape\",\"size\":1,\"sha256\":\"" +
                                        std::string(64, 'a') + "\",\"tracks\":1}]}"));
  vn::LogCapture log(false);
  EXPECT_FALSE(Start(server.Url("/"), 0)) << "an index naming a path outside the cache is refused";
  EXPECT_TRUE(log.Contains("not usable"));
}

}  // namespace
