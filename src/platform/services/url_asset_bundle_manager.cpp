#include "platform/services/url_asset_bundle_manager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/outside_text.h"
#include "platform/net/background_worker.h"
#include "platform/resources/music_pack.h"
#include "platform/resources/pack_index.h"
#include "platform/services/asset_bundle_cache.h"
#include "platform/storage/settings.h"

namespace vn {

namespace {
constexpr std::string_view kFileScheme = "file://";
// Until a pack has passed its checks it is not whole, however many bytes have come.
constexpr float kMostBeforeChecked = 0.99f;

using Bundle = AssetBundleManager::Bundle;

void Report(const AssetBundleManager::ProgressCallback& onProgress, float progress) {
  if (onProgress) Dispatch(nullptr, "asset bundle progress", [&] { onProgress(progress); });
}

void Finish(const AssetBundleManager::BundleCallback& onDone, std::shared_ptr<Bundle> bundle) {
  if (onDone) Dispatch(nullptr, "asset bundle done", [&] { onDone(std::move(bundle)); });
}
}  // namespace

// Everything the queued work needs. Main-thread fields are touched only by work run on the main thread, which
// reaches them through a weak pointer: once the manager is gone, late results find nothing and are dropped.
// Work on the worker threads gets copies of what it needs and never holds the shared state itself, so the
// threads are always stopped and joined from the main thread.
struct UrlAssetBundleManager::Shared {
  struct Waiter {
    ProgressCallback progress;
    BundleCallback done;
  };
  struct Job {
    PackIndex::Entry entry;
    std::vector<Waiter> waiters;
    float progress = 0;
  };

  MainThreadQueue* mainThread = nullptr;
  Options options;
  AssetBundleCache cache;
  bool remote = false;
  bool ready = false;
  bool initialising = false;
  std::string folder;  // file:// only
  std::string base;    // http(s) only, ends in "/"
  std::shared_ptr<const PackIndex> index;
  std::map<std::string, std::shared_ptr<Bundle>> loaded;  // by name, for useCache
  std::map<std::string, Job> jobs;                        // remote packs on their way, by name

  // Declared last: destroyed first, so no thread runs while the fields above go.
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<BackgroundWorker> worker;

  explicit Shared(Options o) : options(std::move(o)), cache(options.cacheFolder) {}

  void StartRemote(std::weak_ptr<Shared> self, const std::string& name, bool useCache);
  void Download(std::weak_ptr<Shared> self, const std::string& name);
  void Progress(const std::string& name, uint64_t received);
  void Deliver(const std::string& name, std::shared_ptr<const MusicPack> pack);
};

UrlAssetBundleManager::Options UrlAssetBundleManager::OptionsFromSettings(std::string cacheFolder) {
  const Settings& settings = Settings::Instance();
  Options options;
  options.cacheFolder = std::move(cacheFolder);
  options.http.connectTimeoutSeconds = std::max(1, settings.GetInt("ASSET_BUNDLE_CONNECT_TIMEOUT", 10));
  options.http.lowSpeedLimitBytes = std::max(0, settings.GetInt("ASSET_BUNDLE_LOW_SPEED_LIMIT", 1024));
  options.http.lowSpeedTimeSeconds = std::max(1, settings.GetInt("ASSET_BUNDLE_LOW_SPEED_TIME", 15));
  options.http.retries = std::clamp(settings.GetInt("ASSET_BUNDLE_RETRIES", 3), 0, 10);
  options.http.retryDelaySeconds = std::clamp(settings.GetFloat("ASSET_BUNDLE_RETRY_DELAY", 1.0f), 0.0f, 60.0f);
  return options;
}

UrlAssetBundleManager::UrlAssetBundleManager(MainThreadQueue& mainThread, Options options)
    : mainThread_(mainThread), shared_(std::make_shared<Shared>(std::move(options))) {
  shared_->mainThread = &mainThread;
}

UrlAssetBundleManager::~UrlAssetBundleManager() {
  // Every open request still ends, on a later frame, as the contract says.
  for (auto& [name, job] : shared_->jobs)
    for (auto& waiter : job.waiters) mainThread_.Post([done = std::move(waiter.done)] { Finish(done, nullptr); });
  shared_->jobs.clear();
}

bool UrlAssetBundleManager::IsReady() const { return shared_->ready; }

std::optional<std::string> UrlAssetBundleManager::FolderOf(std::string_view address) {
  if (address.substr(0, kFileScheme.size()) != kFileScheme) return std::nullopt;
  std::string folder(address.substr(kFileScheme.size()));
  if (folder.empty()) return std::nullopt;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void UrlAssetBundleManager::Initialise(InitCallback onDone) {
  const std::string address = BaseAddress();
  std::weak_ptr<Shared> weak = shared_;
  auto answer = [onDone](bool ok) {
    if (onDone) Dispatch(nullptr, "asset bundle manager initialised", [&] { onDone(ok); });
  };

  if (!HttpClient::SchemeOf(address).empty()) {
    Shared& s = *shared_;
    if (s.initialising) {
      Log::Error("Asset bundles: Initialise called again before the first one answered");
      return mainThread_.Post([answer] { answer(false); });
    }
    s.initialising = true;
    s.remote = true;
    s.base = address.back() == '/' ? address : address + "/";
    if (!s.worker) s.worker = std::make_unique<BackgroundWorker>();
    if (!s.http) s.http = std::make_unique<HttpClient>(mainThread_, s.options.http);
    // The kept index first (a file read, on the worker): with one in hand a single quick try of the network
    // is enough, and a start without a connection is not held up by retries.
    s.worker->Post([weak, cache = s.cache, queue = &mainThread_, answer] {
      std::error_code ec;
      std::filesystem::create_directories(cache.Folder(), ec);
      std::string keptError;
      std::shared_ptr<const PackIndex> kept = cache.KeptIndex(&keptError);
      queue->Post([weak, kept, answer] {
        std::shared_ptr<Shared> s = weak.lock();
        if (!s) return answer(false);
        HttpClient::Request request;
        request.url = s->base + std::string(PackIndex::FILE_NAME);
        request.maxBodyBytes = PackIndex::MAX_BYTES;
        request.headers = {"Cache-Control: no-cache"};
        HttpClient::Options options = s->options.http;
        if (kept) options.retries = 0;
        request.options = options;
        s->http->Send(std::move(request), [weak, kept, answer](HttpClient::Response response) {
          std::shared_ptr<Shared> s = weak.lock();
          if (!s) return answer(false);
          s->initialising = false;
          std::string why;
          std::shared_ptr<const PackIndex> index;
          if (response.Ok()) {
            index = PackIndex::FromText(response.body, &why);
            if (index) {
              s->worker->Post([cache = s->cache, text = std::move(response.body), queue = s->mainThread] {
                std::string error;
                if (!cache.KeepIndex(text, &error))
                  queue->Post([error] {
                    Log::Warning("Asset bundles: the index could not be kept on this device: " + QuoteForLog(error, 300));
                  });
              });
            } else {
              Log::Error("Asset bundles: the pack index from '" + QuoteForLog(s->base) + "' is not usable: " +
                         QuoteForLog(why, 400));
            }
          } else {
            Log::Warning("Asset bundles: no pack index from '" + QuoteForLog(s->base) + "' (" +
                         HttpClient::OutcomeName(response.outcome) + ": " + response.error + ")");
          }
          if (!index && kept) {
            Log::Info("Asset bundles: serving the packs cached on this device with the index kept from an earlier start");
            index = kept;
          }
          if (index) {
            s->index = std::move(index);
            s->ready = true;
          }
          answer(s->ready);
        });
      });
    });
    return;
  }

  mainThread_.Post([weak, address, answer] {
    std::shared_ptr<Shared> s = weak.lock();
    if (!s) return answer(false);
    std::optional<std::string> folder = FolderOf(address);
    std::error_code ec;
    bool ok = folder && std::filesystem::is_directory(*folder, ec);
    std::string error;
    // The index says what each pack must be (size, checksum, name, track count); without it nothing is served.
    std::shared_ptr<const PackIndex> index =
        ok ? PackIndex::LoadFile(*folder + "/" + std::string(PackIndex::FILE_NAME), &error) : nullptr;
    if (ok && !index) {
      ok = false;
      Log::Error("Asset bundles: the pack index is not usable: " + QuoteForLog(error, 400));
    }
    if (ok) {
      s->remote = false;
      s->folder = *folder;
      s->index = std::move(index);
      s->ready = true;
    } else if (!folder) {
      Log::Error("Asset bundles: cannot serve '" + QuoteForLog(address) +
                 "' (only file://, http:// and https:// addresses are served)");
    } else if (!std::filesystem::is_directory(*folder, ec)) {
      Log::Error("Asset bundles: no folder at '" + QuoteForLog(*folder) + "'");
    }
    answer(ok);
  });
}

void UrlAssetBundleManager::GetBundle(const std::string& name, bool useCache, ProgressCallback onProgress,
                                      BundleCallback onDone) {
  Shared& s = *shared_;
  auto refuse = [this, &onDone] { mainThread_.Post([done = std::move(onDone)] { Finish(done, nullptr); }); };
  if (!s.ready) {
    Log::Error("Asset bundle '" + QuoteForLog(name) + "' asked for before the manager was initialised");
    return refuse();
  }
  if (!IsPlainBundleName(name)) {
    Log::Error("Asset bundle name '" + QuoteForLog(name) + "' refused: only a plain file name may follow the address");
    return refuse();
  }
  if (auto found = s.loaded.find(name); useCache && found != s.loaded.end()) {
    return mainThread_.Post([bundle = found->second, progress = std::move(onProgress), done = std::move(onDone)] {
      Report(progress, 1.0f);
      Finish(done, bundle);
    });
  }
  const PackIndex::Entry* entry = s.index ? s.index->Find(name) : nullptr;
  if (!entry) {
    Log::Warning("Asset bundle '" + QuoteForLog(name) + "' not loaded: it is not in the pack index");
    return refuse();
  }

  if (!s.remote) {
    // Holds the state: a request made still ends with its pack when the manager goes first.
    return mainThread_.Post([s = shared_, name, entry = *entry, progress = std::move(onProgress),
                             done = std::move(onDone)] {
      std::string error;
      std::shared_ptr<const MusicPack> pack = MusicPack::LoadFile(s->folder + "/" + name, entry, &error);
      if (!pack) {
        Log::Warning("Asset bundle '" + QuoteForLog(name) + "' not loaded: " + QuoteForLog(error, 400));
        return Finish(done, nullptr);
      }
      auto bundle = std::make_shared<Bundle>(std::move(pack));
      s->loaded[name] = bundle;
      Report(progress, 1.0f);
      Finish(done, std::move(bundle));
    });
  }

  auto [job, fresh] = s.jobs.try_emplace(name);
  job->second.waiters.push_back({std::move(onProgress), std::move(onDone)});
  if (!fresh) return;  // it shares the download on its way
  job->second.entry = *entry;
  s.StartRemote(shared_, name, useCache);
}

void UrlAssetBundleManager::Shared::StartRemote(std::weak_ptr<Shared> self, const std::string& name, bool useCache) {
  // Reading and checking a pack takes milliseconds per megabyte: on the worker, not in a frame.
  worker->Post([self, name, useCache, entry = jobs.at(name).entry, cache = cache, queue = mainThread] {
    std::string error;
    std::shared_ptr<const MusicPack> pack = useCache ? cache.Open(entry, &error) : nullptr;
    queue->Post([self, name, pack, error] {
      std::shared_ptr<Shared> s = self.lock();
      if (!s || !s->jobs.count(name)) return;
      if (!error.empty()) s->cache.SetAside(s->jobs.at(name).entry, error);  // a rename; it logs why
      if (pack) return s->Deliver(name, pack);
      s->Download(self, name);
    });
  });
}

void UrlAssetBundleManager::Shared::Download(std::weak_ptr<Shared> self, const std::string& name) {
  const PackIndex::Entry& entry = jobs.at(name).entry;
  HttpClient::Request request;
  request.url = base + name;
  request.downloadPath = cache.PartPathOf(entry);
  // More than the index lists is not the pack asked for; it is refused before it fills the disk.
  request.maxBodyBytes = std::min(entry.size, MusicPack::MAX_PACK_BYTES);
  http->Send(
      std::move(request),
      [self, name](HttpClient::Response response) {
        std::shared_ptr<Shared> s = self.lock();
        if (!s || !s->jobs.count(name)) return;
        const PackIndex::Entry entry = s->jobs.at(name).entry;
        if (!response.Ok()) {
          Log::Warning("Asset bundle '" + QuoteForLog(name) + "' not downloaded (" +
                       HttpClient::OutcomeName(response.outcome) + "): " + response.error);
          // A transfer that failed on the way keeps its part for a resume; anything else has nothing to resume.
          const bool keepPart = response.outcome == HttpClient::EOutcome::FAILED;
          s->worker->Post([cache = s->cache, entry, keepPart] {
            std::error_code ec;
            if (keepPart)
              cache.DropEmptyPart(entry);
            else
              std::filesystem::remove(cache.PartPathOf(entry), ec);
          });
          return s->Deliver(name, nullptr);
        }
        s->worker->Post([self, name, entry, cache = s->cache, queue = s->mainThread] {
          std::string error;
          std::shared_ptr<const MusicPack> pack = cache.Store(entry, &error);
          queue->Post([self, name, pack, error] {
            std::shared_ptr<Shared> s = self.lock();
            if (!s) return;
            if (!pack)
              Log::Warning("Asset bundle '" + QuoteForLog(name) + "' refused, nothing kept: " + QuoteForLog(error, 400));
            s->Deliver(name, pack);
          });
        });
      },
      [self, name](uint64_t received, uint64_t) {
        if (std::shared_ptr<Shared> s = self.lock()) s->Progress(name, received);
      });
}

void UrlAssetBundleManager::Shared::Progress(const std::string& name, uint64_t received) {
  auto found = jobs.find(name);
  if (found == jobs.end() || found->second.entry.size == 0) return;
  Job& job = found->second;
  // A download that starts over (a server ignoring a range) reports less than before: the highest is kept.
  const float progress = std::min(kMostBeforeChecked, static_cast<float>(static_cast<double>(received) /
                                                                         static_cast<double>(job.entry.size)));
  if (progress <= job.progress) return;
  job.progress = progress;
  const std::vector<Waiter> waiters = job.waiters;  // a callback may ask for more packs
  for (const Waiter& waiter : waiters) Report(waiter.progress, progress);
}

void UrlAssetBundleManager::Shared::Deliver(const std::string& name, std::shared_ptr<const MusicPack> pack) {
  auto found = jobs.find(name);
  if (found == jobs.end()) return;
  std::vector<Waiter> waiters = std::move(found->second.waiters);
  jobs.erase(found);
  std::shared_ptr<Bundle> bundle = pack ? std::make_shared<Bundle>(std::move(pack)) : nullptr;
  if (bundle) loaded[name] = bundle;
  for (Waiter& waiter : waiters) {
    if (bundle) Report(waiter.progress, 1.0f);
    Finish(waiter.done, bundle);
  }
}

}  // namespace vn
