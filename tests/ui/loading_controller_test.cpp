/*
 * Drives LoadingController through batches of music packs and checks its callbacks, percent label,
 * resource cache and stall watch. A request goes from the screen through ZefaGameManager to its
 * bundle manager, and an arriving bundle's clips land in MCache under the level id. Most tests
 * swap in a scripted manager and answer its requests by hand; others use the packaged folder or a
 * local HTTP server. The popups that the watch asks for are caught by hooks and kept as notices.
 * The manager must have initialised before a batch starts, since entries it cannot request are
 * skipped.
 */
#include "ui/loading_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config_test_support.h"
#include "config/m_cache.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log_capture.h"
#include "platform/resources/music_pack.h"
#include "platform/resources/pack_index.h"
#include "platform/resources/resource_store.h"
#include "platform/services/asset_bundle_manager.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/preferences.h"
#include "platform/storage/settings.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "player/save_data_manager.h"
#include "support/engine_fixture.h"
#include "support/fault_server.h"
#include "ui/sample_load_assetbundle.h"
#include "ui/zefa_game_manager.h"

namespace {

namespace fs = std::filesystem;
using Bundle = vn::AssetBundleManager::Bundle;

// The packaged packs and their index. The network tests serve the same files under a matching URL
// path.
const fs::path PACKS = fs::path(VORNELLE_SOURCE_DIR) / "data" / "AssetBundles" / "0.1.3" / "AssetBundles";
// Notices are compared as whole strings, so the space before the line break counts.
const char* kFailed = "Download Failed! \nPlease check your internet connection.";
const char* kPoor = "Your internet connection is poor, do you want to continue downloading?";

// Answers only when the test says so, as a slow download would.
class ScriptedBundleManager : public vn::AssetBundleManager {
 public:
  // One recorded GetBundle call. The test invokes its callbacks itself, in whatever order and as
  // often as the case needs.
  struct Request {
    std::string name;
    bool useCache = false;
    ProgressCallback progress;
    BundleCallback done;
  };
  // Kept in call order, so an index matches the position among the entries that really needed a
  // download.
  std::vector<Request> requests;

  void Initialise(InitCallback onDone) override { onDone(true); }
  bool IsReady() const override { return true; }
  void GetBundle(const std::string& name, bool useCache, ProgressCallback onProgress, BundleCallback onDone) override {
    // Neither callback runs here, so the caller always gets control back before progress or
    // arrival is reported.
    requests.push_back({name, useCache, std::move(onProgress), std::move(onDone)});
  }
};

// The index and pack are read once per process and shared; each call only wraps them in a new
// Bundle. The content is the bass pack whatever name was requested, which is enough because these
// tests look at the id under which it is cached.
std::shared_ptr<Bundle> SmallBundle() {
  static auto index = vn::PackIndex::LoadFile((PACKS / "index.json").string());
  static auto pack = vn::MusicPack::LoadFile((PACKS / "bass").string(), *index->Find("bass"));
  return std::make_shared<Bundle>(pack);
}

// The loading screen with the resource cache (over the packaged data tables only), the bundle manager and a
// record of the popups the stall watch asks for.
class LoadingControllerTest : public vntest::EngineTest {
 protected:
  std::unique_ptr<vn::TweenEngine> tweens;
  // The process id keeps test runs that go on side by side out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("vornelle_loading_test_" + std::to_string(::getpid()));
  std::string previousRoot;
  // The scene owns the objects behind these pointers; they are borrowed and become stale once
  // TearDown destroys the roots.
  MCache* cache = nullptr;
  ZefaGameManager* zefa = nullptr;
  LoadingController* screen = nullptr;
  vn::ui::Text* label = nullptr;
  // Shared, so the game manager can hold it while the test still reads its requests.
  std::shared_ptr<ScriptedBundleManager> fake = std::make_shared<ScriptedBundleManager>();

  // A popup that was asked for but not shown. The plain failure notice has only an ok action, so
  // its cancel is empty; the question fills both.
  struct Notice {
    std::string text;
    std::function<void()> cancel, ok;
  };
  std::vector<Notice> notices;
  int mainMenus = 0;

  void SetUp() override {
    // Leftovers must go first, because the copy below fails on a file that already exists.
    fs::remove_all(root);
    fs::create_directories(root);
    // Without a recursive option only the files directly inside Datas are copied.
    fs::copy(fs::path(VORNELLE_SOURCE_DIR) / "data" / "Resources" / "Datas", root / "Datas");
    previousRoot = vn::ResourceStore::Instance().Root();
    // The stores are moved to the temp folder before MCache is created, so whatever it reads comes
    // from there and not from the real data.
    vn::ResourceStore::Instance().SetRoot(root.string());
    vn::Preferences::Instance().Open((root / "prefs.json").string());
    configtest::ResetConfigManager();
    tweens = std::make_unique<vn::TweenEngine>(loop);

    cache = scene.CreateObject("MCache")->AddComponent<MCache>();
    vn::GameObject* loading = scene.CreateObject("Loading");
    screen = loading->AddComponent<LoadingController>();
    label = scene.CreateObject("Percent", loading)->AddComponent<vn::ui::Text>();
    screen->txtPercentPro = label;

    // The hooks are static and capture this fixture, which is why TearDown clears them before it
    // destroys anything.
    auto& hooks = LoadingController::Notices();
    hooks.notify = [this](const std::string& text, std::function<void()> ok) { notices.push_back({text, nullptr, ok}); };
    hooks.ask = [this](const std::string& text, std::function<void()> cancel, std::function<void()> ok) {
      notices.push_back({text, cancel, ok});
    };
    hooks.toMainMenu = [this] { ++mainMenus; };
  }
  void TearDown() override {
    LoadingController::Notices() = {};
    while (!scene.roots().empty()) scene.DestroyImmediate(scene.roots().front().get());
    tweens.reset();
    configtest::ResetConfigManager();
    // The store is shared by the whole process, so the next test must find the root it had before.
    vn::ResourceStore::Instance().SetRoot(previousRoot);
    vn::Preferences::Instance().Open("");
    fs::remove_all(root);
  }

  // A bundle manager over `address`, started as the game starts it (just before the first frame).
  void StartManager(const std::string& address) {
    zefa = scene.CreateObject("ZefaGameManager")->AddComponent<ZefaGameManager>();
    // Set before the frame below, in which the component starts and needs the address.
    zefa->assetbundleUrl = address;
    Frame();
  }
  // The real manager over the packaged packs, answering on its own.
  void UseLocalPacks() {
    StartManager("file://" + PACKS.string() + "/");
    Frame();
    ASSERT_TRUE(zefa->IsInit);
  }
  // A ready manager whose requests the test answers.
  void UseScriptedManager() {
    // The real manager initialises first, which leaves IsInit true; only then is the fake swapped
    // in, so requests pass the readiness check and end up in its list.
    UseLocalPacks();
    zefa->abm = fake;
  }
  // Marks a level as loaded without any request. The clips are those of the bass pack, whatever
  // the id.
  void PutInCache(int id) { cache->UpdateMusicLevel(id, SmallBundle()->LoadAllAudioClips()); }
  std::vector<std::string> NoticeTexts() const {
    std::vector<std::string> out;
    for (const auto& n : notices) out.push_back(n.text);
    return out;
  }
};

TEST_F(LoadingControllerTest, ABatchAlreadyInTheCacheCompletesInsideTheCall) {
  UseScriptedManager();
  PutInCache(12);
  PutInCache(13);
  std::vector<std::string> order;
  screen->LoadMusicPack({"Driftwood", "Lanterns"}, {12, 13}, [&] { order.push_back("loading"); },
                        [&] { order.push_back("done"); });
  // The loading callback runs even though nothing has to be fetched, and it runs before the
  // completion.
  EXPECT_EQ(order, (std::vector<std::string>{"loading", "done"}));
  EXPECT_TRUE(screen->isMusicPackDownDone);
  EXPECT_TRUE(fake->requests.empty());
  // The longest limit of the watch falls at 31.2 s after the call, so 40 s would reveal a watch
  // still running.
  RunFor(40);
  EXPECT_TRUE(notices.empty()) << "the stall watch ends on its first look";
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(LoadingControllerTest, PacksFromTheFolderArriveOnLaterFramesInTrackOrder) {
  UseLocalPacks();
  int done = 0;
  vn::LogCapture log(false);
  screen->LoadMusicPack({"Driftwood", "Lanterns", "Driftwood"}, {12, 13, 12}, nullptr, [&] { ++done; });
  // Even packs from a local folder never complete inside the call; the first frame after it brings
  // them.
  EXPECT_EQ(done, 0);
  // The log joins "GetBundle" and the pack name in lower case, which is also the file name.
  EXPECT_TRUE(log.Contains("GetBundledriftwood"));
  EXPECT_TRUE(log.Contains("GetBundlelanterns"));
  Frame();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(label->text, "100%");
  ASSERT_TRUE(cache->IsMusicLevelLoaded(12));
  ASSERT_TRUE(cache->IsMusicLevelLoaded(13));
  const auto& tracks = cache->MusicsData().at(12).audios;
  ASSERT_EQ(tracks.size(), 12u);
  // Track order follows the leading number. A plain text sort would put "12_organ" before
  // "1_pulse", since the digit 2 sorts before the underscore.
  EXPECT_EQ(tracks.front()->name(), "1_pulse");
  EXPECT_EQ(tracks.back()->name(), "12_organ");
  EXPECT_EQ(cache->MusicsData().at(13).name, "Lanterns");
}

TEST_F(LoadingControllerTest, APackListedTwiceIsRequestedTwiceAndCountsTwice) {
  UseScriptedManager();
  int done = 0;
  screen->LoadMusicPack({"Driftwood", "Driftwood"}, {12, 12}, nullptr, [&] { ++done; });
  // Both requests leave before either answer, because level 12 is not yet cached when the list is
  // walked.
  ASSERT_EQ(fake->requests.size(), 2u);
  EXPECT_EQ(fake->requests[0].name, "driftwood");
  EXPECT_TRUE(fake->requests[0].useCache);
  fake->requests[0].done(SmallBundle());
  EXPECT_EQ(done, 0) << "one arrival of two";
  EXPECT_TRUE(cache->IsMusicLevelLoaded(12));
  // Level 12 is already loaded by now, yet this arrival still has to count. If it were ignored as
  // a duplicate, the batch would stay at one of two and never complete.
  fake->requests[1].done(SmallBundle());
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(screen->isMusicPackDownDone);
}

TEST_F(LoadingControllerTest, ThePercentShownIsTheHighestAnyPackReportedAndNeverGoesDown) {
  UseScriptedManager();
  screen->LoadMusicPack({"Driftwood", "Lanterns"}, {12, 13}, nullptr, nullptr);
  // A new batch puts the label back to zero before any report comes in.
  EXPECT_EQ(label->text, "0%");
  ASSERT_EQ(fake->requests.size(), 2u);
  struct Step {
    size_t pack;
    float progress;
    const char* shown;
    const char* why;
  };
  // The steps build on each other, so their order matters. Pack 0 at 0.305 gives 30.5, shown as
  // 30; pack 1 at 0.1 gives 10, which is below 30 and changes nothing; 7.0 would give 700 and is
  // held at 100.
  const Step steps[] = {
      {0, 0.0f, "0%", "a start shows nothing new"},
      {0, 0.305f, "30%", "truncated to a whole number"},
      {1, 0.1f, "30%", "a slower pack does not pull it down"},
      {0, 0.75f, "75%", ""},
      {1, 0.5f, "75%", ""},
      {1, NAN, "75%", "a broken report is ignored"},
      {1, 7.0f, "100%", "at most 100"},
  };
  for (const Step& s : steps) {
    fake->requests[s.pack].progress(s.progress);
    EXPECT_EQ(label->text, s.shown) << s.why;
  }
  // The field is capped as well as the text, so it holds 100 and not 700.
  EXPECT_FLOAT_EQ(screen->percent, 100.0f);
}

TEST_F(LoadingControllerTest, ALateEarlierBatchNeitherCompletesNorMovesTheNewerOne) {
  UseScriptedManager();
  int firstDone = 0, secondDone = 0;
  screen->LoadMusicPack({"Driftwood"}, {12}, nullptr, [&] { ++firstDone; });
  // Starting a second batch does not cancel the first. Each keeps its own count and callback,
  // while the label and isMusicPackDownDone belong to the newest one.
  screen->LoadMusicPack({"Lanterns"}, {13}, nullptr, [&] { ++secondDone; });
  ASSERT_EQ(fake->requests.size(), 2u);
  fake->requests[0].progress(0.9f);
  // The first batch reported 90 percent, but the label already belongs to the second, which has
  // reported nothing.
  EXPECT_EQ(label->text, "0%");
  fake->requests[0].done(SmallBundle());
  EXPECT_EQ(firstDone, 1) << "its own packs are in";
  EXPECT_TRUE(cache->IsMusicLevelLoaded(12));
  EXPECT_EQ(secondDone, 0);
  // The shared flag stays down although a batch has just completed, because it speaks for the
  // newer batch.
  EXPECT_FALSE(screen->isMusicPackDownDone);
  fake->requests[1].done(SmallBundle());
  EXPECT_EQ(secondDone, 1);
  EXPECT_TRUE(screen->isMusicPackDownDone);
}

TEST_F(LoadingControllerTest, AnEmptyBundleDoesNotCount) {
  UseScriptedManager();
  int done = 0;
  screen->LoadMusicPack({"Driftwood"}, {12}, nullptr, [&] { ++done; });
  vn::LogCapture log(false);
  // An empty arrival is logged but neither cached nor counted, so the batch stays open.
  fake->requests[0].done(nullptr);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(screen->isMusicPackDownDone);
  EXPECT_FALSE(cache->IsMusicLevelLoaded(12));
  EXPECT_TRUE(log.Contains("came back empty"));
}

TEST_F(LoadingControllerTest, OnlyTheWholeCatalogueClearsTheForcedDownload) {
  UseScriptedManager();
  PutInCache(12);
  struct Case {
    size_t entries;
    int flagAfter;
  };
  // The two sizes lie on either side of the limit: 10 entries are too few to pass for the whole
  // catalogue, 200 are enough.
  for (const Case c : {Case{10, 1}, Case{200, 0}}) {
    vn::Preferences::Instance().SetInt(SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE, 1);
    fake->requests.clear();
    // The last entry still has to arrive.
    std::vector<std::string> names(c.entries, "Driftwood");
    std::vector<int32_t> ids(c.entries, 12);
    // All entries but this one are level 12, which is cached and counts at once. With 200 entries,
    // 199 are in when the call returns and one request is left.
    names.back() = "Lanterns";
    ids.back() = 13;
    // The first round put level 13 into the cache. Without this the second round would complete
    // inside the call and send no request.
    cache->MusicsData().erase(13);
    screen->LoadMusicPack(names, ids, nullptr, nullptr);
    ASSERT_EQ(fake->requests.size(), 1u);
    // The forced download must survive until the last pack is in; clearing it at the start would
    // lose it if the batch broke off.
    EXPECT_EQ(vn::Preferences::Instance().GetInt(SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE, 0), 1);
    fake->requests[0].done(SmallBundle());
    EXPECT_TRUE(screen->isMusicPackDownDone);
    EXPECT_EQ(vn::Preferences::Instance().GetInt(SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE, 0), c.flagAfter)
        << c.entries << " entries";
  }
}

TEST_F(LoadingControllerTest, ListsOfDifferentLengthsAreRefused) {
  UseScriptedManager();
  vn::LogCapture log(false);
  bool ran = false;
  screen->LoadMusicPack({"Driftwood", "Lanterns"}, {12}, [&] { ran = true; }, [&] { ran = true; });
  // A refused call runs neither callback, so a caller cannot count on the completion arriving. It
  // leaves one error in the log.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(fake->requests.empty());
  EXPECT_EQ(log.Count(vn::LogLevel::Error), 1);
}

// The watch starts 0.2 s after the call and settles for 1 s before its clock runs.
constexpr double kWatchStart = 1.2;

TEST_F(LoadingControllerTest, WithoutAnyProgressTheWatchGivesUpAfterFifteenSeconds) {
  UseScriptedManager();
  screen->LoadMusicPack({"Driftwood"}, {12}, nullptr, nullptr);
  // This stops 16.1 s after the call, 0.1 s short of the limit. The next 0.2 s carry the clock
  // past it.
  RunFor(kWatchStart + 14.9);
  EXPECT_TRUE(notices.empty());
  RunFor(0.2);
  ASSERT_EQ(NoticeTexts(), std::vector<std::string>{kFailed});
  EXPECT_EQ(mainMenus, 0);
  // The notice alone does not leave the screen; only its ok action leads to the main menu.
  notices[0].ok();
  EXPECT_EQ(mainMenus, 1);
  RunFor(30);
  EXPECT_EQ(notices.size(), 1u) << "the watch ended";
}

TEST_F(LoadingControllerTest, SlowProgressIsAskedAboutAtTwentySecondsAndFailsAtThirty) {
  UseScriptedManager();
  screen->LoadMusicPack({"Driftwood", "Lanterns"}, {12, 13}, nullptr, nullptr);
  // Any progress above zero moves the batch off the 15 s failure and onto the later question.
  fake->requests[0].progress(0.4f);
  fake->requests[1].progress(0.0f);  // a pack that has only just started does not undo the other's progress
  RunFor(kWatchStart + 19.9);
  EXPECT_TRUE(notices.empty()) << "progress was made, so no failure at 15 s";
  RunFor(0.2);
  ASSERT_EQ(NoticeTexts(), std::vector<std::string>{kPoor});
  EXPECT_TRUE(screen->isPopupContinueShow);
  // Going on does not restart the clock. The failure still comes at 30 s of the same count, about
  // 10 s after the question.
  notices[0].ok();  // go on downloading
  EXPECT_EQ(mainMenus, 0);
  // The watch's clock stands at 20.1 s, so this takes it to 29.8 s and the 0.2 s below bring it to
  // 30.
  RunFor(9.7);
  EXPECT_EQ(notices.size(), 1u);
  RunFor(0.2);
  EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{kPoor, kFailed}));
  notices[0].cancel();
  EXPECT_EQ(mainMenus, 1) << "CANCEL of the question leads back too";
}

TEST_F(LoadingControllerTest, ABatchThatCompletesInTimeEndsTheWatch) {
  UseScriptedManager();
  screen->LoadMusicPack({"Driftwood"}, {12}, nullptr, nullptr);
  // Ten seconds on the watch's clock lie before each of its limits, so no notice can have been due
  // yet.
  RunFor(kWatchStart + 10);
  fake->requests[0].done(SmallBundle());
  RunFor(40);
  EXPECT_TRUE(notices.empty());
}

TEST_F(LoadingControllerTest, InitialisationIsRetriedEverySecondUntilTheFolderIsThere) {
  std::vector<bool> results;
  // The event is static and the listener writes to a local vector, so it has to be removed before
  // the test returns.
  int listener = ZefaGameManager::onAssetbundleLoaded.AddListener([&](bool ok) { results.push_back(ok); });
  vn::LogCapture log(false);
  fs::path packs = root / "packs";
  // The folder does not exist yet, so the attempt made in the first frame fails.
  StartManager("file://" + packs.string() + "/");
  RunFor(3.5);
  auto inits = [&] {
    // Counts the log lines that match exactly; each match adds one.
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == "Init Assetbundle";
    return n;
  };
  EXPECT_EQ(inits(), 4) << "at 0, 1, 2 and 3 s";
  EXPECT_FALSE(zefa->IsInit);

  // Meanwhile a batch cannot ask for its packs and ends in the watch's failure.
  screen->LoadMusicPack({"Driftwood"}, {12}, nullptr, nullptr);
  // The folder appears 3.5 s after the start, between two attempts. The one due at 4 s finds it,
  // within the second that runs below.
  fs::create_directories(packs);
  fs::copy_file(PACKS / "driftwood", packs / "driftwood");
  fs::copy_file(PACKS / "index.json", packs / "index.json");
  RunFor(1.0);
  EXPECT_TRUE(zefa->IsInit);
  ASSERT_FALSE(results.empty());
  EXPECT_TRUE(results.back());
  // One false result for each failed attempt; the success is the fifth.
  EXPECT_EQ(std::count(results.begin(), results.end(), false), 4);
  const int initsWhenReady = inits();
  // The batch was started before the folder was there, so its watch has now run 17.2 s, past the
  // failure due at 16.2 s.
  RunFor(kWatchStart + 15);
  EXPECT_EQ(inits(), initsWhenReady) << "no retry after success";
  EXPECT_FALSE(cache->IsMusicLevelLoaded(12)) << "an entry skipped while the manager was not ready stays skipped";
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kFailed});
  ZefaGameManager::onAssetbundleLoaded.RemoveListener(listener);
}

TEST_F(LoadingControllerTest, TheSingleFormShowsEachReportAndSkipsWhatIsCached) {
  UseScriptedManager();
  PutInCache(12);
  int done = 0, shown = 0;
  screen->LoadMusic("Driftwood", 12, [&] { ++shown; }, [&] { ++done; });
  EXPECT_EQ(done, 1);
  // Unlike the batch form, a cached level skips the loading callback and goes straight to the
  // completion.
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(fake->requests.empty());

  screen->LoadMusic("Lanterns", 13, [&] { ++shown; }, [&] { ++done; });
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].name, "lanterns");
  fake->requests[0].progress(0.6f);
  fake->requests[0].progress(0.3f);
  // The label follows the latest report, so it falls from 60 to 30, where a batch would have
  // stayed at 60.
  EXPECT_EQ(label->text, "30%") << "no maximum here";
  fake->requests[0].done(SmallBundle());
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(cache->IsMusicLevelLoaded(13));
}

TEST_F(LoadingControllerTest, TheWarmUpFetchesTheSamplePackWhileItListens) {
  UseScriptedManager();
  vn::GameObject* holder = scene.CreateObject("Sample");
  holder->AddComponent<SampleLoadAssetbundle>();
  // No frame has run since the component was added, so it must be listening from that moment on.
  ZefaGameManager::onAssetbundleLoaded.Invoke(nullptr, false);
  EXPECT_TRUE(fake->requests.empty()) << "only after a success";
  ZefaGameManager::onAssetbundleLoaded.Invoke(nullptr, true);
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_EQ(fake->requests[0].name, "bass");
  EXPECT_TRUE(fake->requests[0].useCache);
  fake->requests[0].done(SmallBundle());
  // Destroying the object must also remove its listener from the static event, or the next call
  // would reach a destroyed component.
  scene.DestroyImmediate(holder);
  ZefaGameManager::onAssetbundleLoaded.Invoke(nullptr, true);
  EXPECT_EQ(fake->requests.size(), 1u) << "a destroyed warm-up no longer listens";
}


// The game's own manager downloading from a server of ours: the loading screen's rules over a real connection.
// Frames run on the virtual clock; the downloads run in real time beside them.
class LoadingOverNetworkTest : public LoadingControllerTest {
 protected:
  using Reply = vntest::FaultServer::Reply;
  vntest::FaultServer server;

  // Read in binary mode so that the served bytes are exactly those of the file.
  static std::string ReadPack(const std::string& name) {
    std::ifstream in(PACKS / name, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }

  void SetUp() override {
    LoadingControllerTest::SetUp();
    // The device storage lies inside the test's folder, so each test starts with no downloaded
    // packs and leaves none behind.
    vn::PersistentData::SetRoot((root / "persistent").string());
    // A short delay and a single retry keep a failing download from holding up the test in real
    // time.
    vn::Settings::Instance().SetOverride("ASSET_BUNDLE_RETRY_DELAY", "0.02");
    vn::Settings::Instance().SetOverride("ASSET_BUNDLE_RETRIES", "1");
    server.Serve("/0.1.3/AssetBundles/index.json", Reply::Ok(ReadPack("index.json")));
    for (const char* name : {"driftwood", "lanterns", "skyline", "ember"})
      server.Serve(std::string("/0.1.3/AssetBundles/") + name, Reply::Ok(ReadPack(name)));
  }
  void TearDown() override {
    LoadingControllerTest::TearDown();  // the manager goes with the scene, before the server
    vn::Settings::Instance().ClearOverrides();
    vn::PersistentData::SetRoot("");
  }

  void StartOverHttp() {
    StartManager(server.Url("/0.1.3/AssetBundles/"));
    // The index arrives in real time, so the number of frames needed is not fixed and the wait
    // depends on the condition.
    ASSERT_TRUE(FramesUntil([&] { return zefa->IsInit; })) << "the index came over HTTP";
  }
  double Seconds() const { return loop.time().time; }
};

TEST_F(LoadingOverNetworkTest, ABatchDownloadsWithThePercentShownAndPacksArrivingAfterAReturnToTheMenuAreKept) {
  StartOverHttp();
  std::vector<std::string> shown;
  int done = 0;
  screen->LoadMusicPack({"Driftwood", "Lanterns", "Driftwood"}, {12, 13, 12}, nullptr, [&] { ++done; });
  EXPECT_EQ(done, 0);
  // The label is sampled on each frame and kept only when it changed, which gives the sequence a
  // player would see.
  ASSERT_TRUE(FramesUntil([&] {
    if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
    return done > 0;
  }));
  EXPECT_EQ(done, 1);
  std::vector<int> percents;
  // The conversion stops at the percent sign, so "30%" becomes 30.
  for (const auto& text : shown) percents.push_back(std::stoi(text));
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << "the percent never goes down";
  EXPECT_EQ(label->text, "100%");
  // The screen asks for the pack once per entry; it is the manager that turns both requests into
  // one download.
  EXPECT_EQ(server.RequestCount("/0.1.3/AssetBundles/driftwood"), 1u) << "a pack listed twice is downloaded once";
  EXPECT_EQ(cache->MusicsData().at(12).audios.size(), 12u);

  // The player goes back to the menu while the next batch is on its way.
  screen->LoadMusicPack({"Skyline"}, {18}, nullptr, nullptr);
  // Hiding the screen must not cancel the download or keep its arrival from reaching the cache.
  screen->gameObject()->SetActive(false);
  EXPECT_TRUE(FramesUntil([&] { return cache->IsMusicLevelLoaded(18); }));
}

TEST_F(LoadingOverNetworkTest, AStalledDownloadFailsAtFifteenSecondsAndASlowOneIsAskedAboutAtTwenty) {
  StartOverHttp();
  // From here on the server answers for this pack but holds back the body from its first byte.
  server.Serve("/0.1.3/AssetBundles/driftwood", Reply::Ok(ReadPack("driftwood")).WithStall(0));
  const double start = Seconds();
  screen->LoadMusicPack({"Driftwood"}, {12}, nullptr, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !notices.empty(); }, 20));
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kFailed});
  // The expected moment is 16.2 s after the call: 1.2 s until the clock runs, then the 15 s limit.
  EXPECT_NEAR(Seconds() - start, kWatchStart + 15, 0.1) << "no byte came: the failure at 15 s";
  // The count of notices further down starts from an empty list.
  notices.clear();

  // 4 KB/s: steady progress, far from done when the clock runs out.
  server.Serve("/0.1.3/AssetBundles/ember", Reply::Ok(ReadPack("ember")).WithRate(4000));
  const double slowStart = Seconds();
  screen->LoadMusicPack({"Ember"}, {19}, nullptr, nullptr);
  // The first progress has to be in before 15 s pass, otherwise the batch would fail there and the
  // question would never come.
  ASSERT_TRUE(FramesUntil([&] { return screen->cachPercent > 0; }));
  ASSERT_TRUE(FramesUntil([&] { return !notices.empty(); }, 30));
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kPoor});
  EXPECT_NEAR(Seconds() - slowStart, kWatchStart + 20, 0.1);
  notices[0].ok();
  ASSERT_TRUE(FramesUntil([&] { return notices.size() == 2; }, 30));
  EXPECT_EQ(notices[1].text, kFailed);
  EXPECT_NEAR(Seconds() - slowStart, kWatchStart + 30, 0.1);
  // The download was under way but unfinished, so the failure came from the time limit and not
  // from a dead connection.
  EXPECT_GT(screen->cachPercent, 0);
  EXPECT_LT(screen->cachPercent, 100);
}

TEST_F(LoadingOverNetworkTest, ASecondStartWithTheServerGoneLoadsFromTheDeviceOnALaterFrame) {
  StartOverHttp();
  int done = 0;
  // This first start puts the index and both packs on the device for the second one.
  screen->LoadMusicPack({"Driftwood", "Lanterns"}, {12, 13}, nullptr, [&] { ++done; });
  ASSERT_TRUE(FramesUntil([&] { return done > 0; }));

  // A new start: an empty resource cache, the packs on the device, no server.
  server.Stop();
  scene.DestroyImmediate(zefa->gameObject());
  // Levels left in the resource cache would count at once, and nothing would be read from the
  // device.
  cache->MusicsData().erase(12);
  cache->MusicsData().erase(13);
  // The address is unchanged although nobody answers there, so both the index and the packs have
  // to come from the device.
  StartManager(server.Url("/0.1.3/AssetBundles/"));
  ASSERT_TRUE(FramesUntil([&] { return zefa->IsInit; })) << "the index kept on the device";
  done = 0;
  screen->LoadMusicPack({"Driftwood", "Lanterns"}, {12, 13}, nullptr, [&] { ++done; });
  EXPECT_EQ(done, 0) << "cached on the device is not in the resource cache: it still arrives later";
  ASSERT_TRUE(FramesUntil([&] { return done > 0; }));
  EXPECT_TRUE(cache->IsMusicLevelLoaded(12));
  EXPECT_TRUE(cache->IsMusicLevelLoaded(13));
  EXPECT_TRUE(notices.empty());
}

}  // namespace
