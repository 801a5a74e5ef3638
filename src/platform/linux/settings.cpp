/*
 * Keeps each product's settings in a text file of its own in the user's configuration folder. Both
 * reading and writing load the whole file into a map, and nothing is kept between calls. A write
 * replaces the file by renaming a finished copy over it, so readers find either the old or the new
 * text whole.
 */
#include "platform/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>

namespace qvl::platform {
namespace {

namespace fs = std::filesystem;
using Settings = std::map<std::string, std::string>;

// Empty when the user has no home.
fs::path SettingsFile(const std::string& product) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of the home folder.
  const fs::path folder = config && *config == '/' ? fs::path(config) : home ? fs::path(home) / ".config" : fs::path();
  return folder.empty() ? folder : folder / product / "settings.txt";
}

// Each setting is a quoted name and a quoted text.
Settings Load(const fs::path& path) {
  Settings settings;
  std::ifstream file(path);
  // Reading stops at the first pair that does not parse, and a missing file gives no settings. A
  // repeated name keeps its last text.
  for (std::string name, text; file >> std::quoted(name) >> std::quoted(text);) settings[name] = text;
  return settings;
}

}  // namespace

std::optional<std::string> ReadSetting(const std::string& product, const std::string& name) {
  const Settings settings = Load(SettingsFile(product));
  const auto found = settings.find(name);
  return found == settings.end() ? std::nullopt : std::optional(found->second);
}

void WriteSetting(const std::string& product, const std::string& name, const std::string& text) {
  const fs::path path = SettingsFile(product);
  if (path.empty()) return;
  Settings settings = Load(path);
  if (const auto found = settings.find(name); found != settings.end() && found->second == text) return;
  settings[name] = text;

  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  // In the same folder, so that the rename stays within one file system; the process id keeps
  // processes from sharing a temporary file.
  const fs::path temporary = path.string() + '.' + std::to_string(getpid());
  std::ofstream file(temporary);
  for (const auto& [key, value] : settings) file << std::quoted(key) << ' ' << std::quoted(value) << '\n';
  file.close();
  // Closing flushes the text, so only now does the stream's state tell whether all of it was
  // written.
  if (file) fs::rename(temporary, path, error);
  fs::remove(temporary, error);
}

}  // namespace qvl::platform
