#pragma once
#include <memory>
#include <string>

namespace vn {

class AudioClip;
class ResourceStore;

/// The resource kind "audio": .wav and .ogg files become AudioClips (checked whole on load; see AudioClip),
/// named by their file name and remembering their resource path ("Sounds/SFX/Win").
class AudioClipLoader {
 public:
  /// For every resource store, present and future. Idempotent; runs once by itself when the program starts.
  static void RegisterLoaders();
  /// For one store only (tests that build their own store with its own kinds).
  static void RegisterLoaders(ResourceStore& store);
  /// Null with a warning naming the file and what is wrong with it.
  static std::shared_ptr<AudioClip> Load(const std::string& file, const std::string& path);
};

}  // namespace vn
