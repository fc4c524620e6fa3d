#pragma once
#include <functional>
#include <memory>
#include <string>

/// Where the config tables get the text of a resource path ("Datas/items_shop"). By default the packaged
/// resources (GameObjectUtils::LoadTextAsset); tests and the table checker point it at a folder of their own.
class ConfigTextLoader {
 public:
  using Text = std::shared_ptr<const std::string>;
  using Source = std::function<Text(const std::string& resourcePath)>;

  /// The text at that resource path, or null when there is none (the caller reports it).
  static Text Load(const std::string& resourcePath);

  /// Replaces the source until ResetSource; an empty function restores the default.
  static void SetSource(Source source);
  static void ResetSource();

  /// Reads "<folder>/<name>" plus the first of the resource store's text extensions that exists (".txt",
  /// ".csv", ".tsv", ".json", ".bytes"; never a file without one, which the game would not load), where name
  /// is the last part of the resource path, so that a path cannot reach outside the folder.
  static Source FromFolder(const std::string& folder);
};
