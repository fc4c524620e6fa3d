// The fuzz target loads from strings only; this stands in for the resource-backed text source so that the
// target does not link the resource store.
#include "config/config_text_loader.h"

ConfigTextLoader::Text ConfigTextLoader::Load(const std::string&) { return nullptr; }
void ConfigTextLoader::SetSource(Source) {}
void ConfigTextLoader::ResetSource() {}
ConfigTextLoader::Source ConfigTextLoader::FromFolder(const std::string&) { return {}; }
