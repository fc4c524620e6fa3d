#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/i_realtime_database.h"

namespace vn {

class MainThreadQueue;

/// The realtime database kept on this device: the whole JSON tree in one file, with the hosted database's
/// semantics. A read returns the node at a path or nothing; a multi-path update replaces each named node
/// whole, a null (or empty) value removes it, and emptied parents disappear with it.
///
/// Reads see every update at once (the tree is held in memory). Each update is one atomic rewrite of the
/// file, made in order on a writer thread of the database's own so that the frame that saves does not wait
/// for the disk twice; a crash applies all of an update or none. Updates waiting together are written as one.
/// An update whose write fails is reported as failed and stays in memory, so the next write that works
/// stores it too. A file that does not parse is set aside (kept beside itself) and the tree starts empty.
class EmbeddedRealtimeDatabase : public IRealtimeDatabase {
 public:
  /// Reads `filePath` now; completions are posted to `queue`, which must outlive this object.
  EmbeddedRealtimeDatabase(MainThreadQueue& queue, std::string filePath);
  /// Writes what is still waiting, then stops the writer.
  ~EmbeddedRealtimeDatabase() override;
  EmbeddedRealtimeDatabase(const EmbeddedRealtimeDatabase&) = delete;
  EmbeddedRealtimeDatabase& operator=(const EmbeddedRealtimeDatabase&) = delete;

  void SignInAnonymously(Done done) override;
  void Get(const std::string& path, ReadDone done) override;
  void Update(std::map<std::string, nlohmann::json> paths, Done done) override;

  const std::string& FilePath() const { return filePath_; }

 private:
  void Load();
  /// Applies one validated update to `tree`; false (and `why`) when a value holds a key that is not allowed.
  static bool Apply(nlohmann::json& tree, const std::vector<std::vector<std::string>>& keys,
                    std::vector<nlohmann::json>& values, std::string& why);
  void Post(std::function<void()> work);
  void WriteLoop();

  struct PendingWrite {
    std::string text;  ///< the whole tree after the update
    Done done;
  };

  MainThreadQueue& queue_;
  std::string filePath_;
  nlohmann::json tree_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions check it: the database may be gone

  std::mutex writeMutex_;
  std::condition_variable writeWake_;
  std::deque<PendingWrite> writes_;  // under writeMutex_
  bool stopping_ = false;            // under writeMutex_
  std::thread writer_;               // started by the first update
};

}  // namespace vn
