#include "platform/services/embedded_realtime_database.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"
#include "platform/services/database_key.h"
#include "platform/storage/atomic_file.h"

namespace vn {
namespace {

using Json = nlohmann::json;

bool IsEmptyNode(const Json& value) { return value.is_null() || (value.is_object() && value.empty()); }

// Keys inside a written value obey the same rules as the keys of its path.
bool KeysValid(const Json& value, std::string& why) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (!DatabaseKey::IsValid(key, &why)) return false;
      if (!KeysValid(child, why)) return false;
    }
  } else if (value.is_array()) {
    for (const Json& child : value)
      if (!KeysValid(child, why)) return false;
  }
  return true;
}

// The hosted database stores no empty objects and no nulls: they read as nothing.
void Prune(Json& value) {
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end();) {
    Prune(*it);
    if (IsEmptyNode(*it)) it = value.erase(it);
    else ++it;
  }
}

bool IsPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace

EmbeddedRealtimeDatabase::EmbeddedRealtimeDatabase(MainThreadQueue& queue, std::string filePath)
    : queue_(queue), filePath_(std::move(filePath)) {
  Load();
}

EmbeddedRealtimeDatabase::~EmbeddedRealtimeDatabase() {
  {
    std::lock_guard lock(writeMutex_);
    stopping_ = true;
  }
  writeWake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

void EmbeddedRealtimeDatabase::WriteLoop() {
  std::unique_lock lock(writeMutex_);
  while (true) {
    writeWake_.wait(lock, [this] { return stopping_ || !writes_.empty(); });
    if (writes_.empty()) return;  // stopping, and everything is written
    // Each text is the whole tree: writing the newest stores every update that waited with it.
    std::deque<PendingWrite> batch;
    batch.swap(writes_);
    lock.unlock();
    std::string error;
    const bool ok = AtomicFile::WriteAtomic(filePath_, batch.back().text, &error);
    for (PendingWrite& write : batch)
      Post([done = std::move(write.done), ok, error] {
        if (done) done(ok, ok ? std::string() : "update not stored: " + error + "; it is kept for the next write");
      });
    lock.lock();
  }
}

void EmbeddedRealtimeDatabase::Post(std::function<void()> work) {
  std::weak_ptr<int> alive = alive_;
  queue_.Post([alive, work = std::move(work)] {
    if (!alive.expired()) work();
  });
}

void EmbeddedRealtimeDatabase::Load() {
  AtomicFile::RemoveStaleTemporaries(filePath_);
  tree_ = nullptr;
  if (!AtomicFile::Exists(filePath_)) return;
  std::string text, error;
  Json doc;
  if (!AtomicFile::ReadFile(filePath_, text, &error)) {
    // Not a readable file (a folder, no permission): nothing to set aside, and updates will report the fault.
    Log::Error("EmbeddedRealtimeDatabase: cannot read " + QuoteForLog(filePath_, 400) + " (" + QuoteForLog(error, 400) +
               "); starting from an empty tree");
    return;
  }
  if (!ParseOutsideJson(text, doc, &error)) {
    AtomicFile::SetAside(filePath_, error, "started the database from an empty tree");
    return;
  }
  if (!doc.is_null() && !doc.is_object()) {
    AtomicFile::SetAside(filePath_, "the tree is not a JSON object", "started the database from an empty tree");
    return;
  }
  if (!KeysValid(doc, error)) {
    AtomicFile::SetAside(filePath_, error, "started the database from an empty tree");
    return;
  }
  Prune(doc);
  tree_ = std::move(doc);
}

void EmbeddedRealtimeDatabase::SignInAnonymously(Done done) {
  // The tree is this device's own: the anonymous account is the device, and there is nothing to refuse.
  Post([done = std::move(done)] {
    if (done) done(true, {});
  });
}

void EmbeddedRealtimeDatabase::Get(const std::string& path, ReadDone done) {
  ReadResult result;
  std::vector<std::string> keys;
  std::string why;
  if (!DatabaseKey::SplitPath(path, keys, &why)) {
    result.error = "cannot read " + QuoteForLog(path) + ": " + why;
  } else {
    result.ok = true;
    const Json* node = &tree_;
    for (const std::string& key : keys) {
      if (!node->is_object()) { node = nullptr; break; }
      auto it = node->find(key);
      if (it == node->end()) { node = nullptr; break; }
      node = &*it;
    }
    if (node) result.value = *node;
  }
  // A copy of the node as it is now: later updates do not change what this read returns.
  Post([done = std::move(done), result = std::move(result)]() mutable {
    if (done) done(std::move(result));
  });
}

bool EmbeddedRealtimeDatabase::Apply(Json& tree, const std::vector<std::vector<std::string>>& keys,
                                     std::vector<Json>& values, std::string& why) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!KeysValid(values[i], why)) return false;
    Prune(values[i]);
    if (keys[i].empty()) {  // the root itself
      tree = std::move(values[i]);
      continue;
    }
    if (!tree.is_object()) tree = Json::object();
    Json* node = &tree;
    std::vector<Json*> chain{node};
    for (size_t k = 0; k + 1 < keys[i].size(); ++k) {
      Json& child = (*node)[keys[i][k]];
      if (!child.is_object()) child = Json::object();  // a value on the way is replaced, as the hosted one does
      node = &child;
      chain.push_back(node);
    }
    if (IsEmptyNode(values[i])) node->erase(keys[i].back());
    else (*node)[keys[i].back()] = std::move(values[i]);
    // Parents left empty by a removal are gone too.
    for (size_t k = chain.size() - 1; k > 0 && chain[k]->empty(); --k) chain[k - 1]->erase(keys[i][k - 1]);
  }
  if (tree.is_object() && tree.empty()) tree = nullptr;
  return true;
}

void EmbeddedRealtimeDatabase::Update(std::map<std::string, Json> paths, Done done) {
  std::vector<std::vector<std::string>> keys;
  std::vector<Json> values;
  std::string why;
  bool ok = true;
  for (auto& [path, value] : paths) {
    std::vector<std::string> split;
    if (!DatabaseKey::SplitPath(path, split, &why)) {
      why = "update refused, " + QuoteForLog(path) + " is not a database path: " + why;
      ok = false;
      break;
    }
    keys.push_back(std::move(split));
    values.push_back(std::move(value));
  }
  // As the hosted database: one update cannot name a node and one of its ancestors.
  for (size_t i = 0; ok && i < keys.size(); ++i)
    for (size_t j = 0; ok && j < keys.size(); ++j)
      if (i != j && IsPrefix(keys[i], keys[j])) {
        why = "update refused: one of its paths lies inside another";
        ok = false;
      }
  if (ok) {
    Json next = tree_;
    if (!Apply(next, keys, values, why)) {
      why = "update refused: " + why;
      ok = false;
    } else {
      tree_ = std::move(next);
      std::string text = tree_.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
      std::lock_guard lock(writeMutex_);
      writes_.push_back({std::move(text), std::move(done)});
      if (!writer_.joinable()) writer_ = std::thread([this] { WriteLoop(); });
      writeWake_.notify_one();
      return;
    }
  }
  Post([done = std::move(done), ok, why] {
    if (done) done(ok, ok ? std::string() : why);
  });
}

}  // namespace vn
