#pragma once

#include <string>

#include "plugin/host_interface.h"

namespace qvl::host {

// A plug-in library, loaded for as long as the object lives. It must outlive its instances.
class PluginLibrary {
 public:
  // `path` is UTF-8. Throws std::runtime_error when the library or its entry point cannot be had.
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  vst::EntryPoint Entry() const { return entry_; }

 private:
  void* handle_ = nullptr;
  vst::EntryPoint entry_ = nullptr;
};

}  // namespace qvl::host
