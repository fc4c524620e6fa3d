#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/i_realtime_database.h"

namespace vn {

class MainThreadQueue;

/// The realtime database kept on this device: the whole JSON tree in one file, with the hosted database's
/// semantics. A read returns the node at a path or nothing; a multi-path update replaces each named node
/// whole, a null (or empty) value removes it, and emptied parents disappear with it.
///
/// Each update is one atomic rewrite of the file, made before the call returns, so a crash applies all of it
/// or none. A file that does not parse is set aside (kept beside itself) and the tree starts empty.
class EmbeddedRealtimeDatabase : public IRealtimeDatabase {
 public:
  /// Reads `filePath` now; completions are posted to `queue`, which must outlive this object.
  EmbeddedRealtimeDatabase(MainThreadQueue& queue, std::string filePath);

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

  MainThreadQueue& queue_;
  std::string filePath_;
  nlohmann::json tree_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions check it: the database may be gone
};

}  // namespace vn
