#include "host/plugin_library.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <filesystem>
#else
#include <dlfcn.h>
#endif

namespace qvl::host {
namespace {

#ifdef _WIN32
void* Load(const std::string& path) {
  return LoadLibraryW(std::filesystem::absolute(std::u8string(path.begin(), path.end())).c_str());
}
void* Find(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void Unload(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
std::string LastError() { return "error " + std::to_string(GetLastError()); }
#else
void* Load(const std::string& path) {
  // Without a slash the loader would search the system's folders, not the current one.
  return dlopen((path.find('/') == std::string::npos ? "./" + path : path).c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* Find(void* handle, const char* name) { return dlsym(handle, name); }
void Unload(void* handle) { dlclose(handle); }
std::string LastError() { return dlerror(); }
#endif

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) : handle_(Load(path)) {
  if (!handle_) throw std::runtime_error("Cannot load " + path + ": " + LastError());
  void* entry = Find(handle_, "VSTPluginMain");
  if (!entry) entry = Find(handle_, "main");  // The name that older plug-ins use.
  if (!entry) {
    Unload(handle_);
    throw std::runtime_error(path + " has no plug-in entry point");
  }
  entry_ = reinterpret_cast<vst::EntryPoint>(entry);
}

PluginLibrary::~PluginLibrary() { Unload(handle_); }

}  // namespace qvl::host
