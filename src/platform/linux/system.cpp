#include "platform/system.h"

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/version.h"

namespace qvl::platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

uint32_t ProcessId() { return getpid(); }

// Ids of zero and below name groups of processes to kill(), and none of those is meant.
bool IsProcessRunning(uint32_t id) {
  return id > 0 && id <= INT_MAX && (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

// In clock ticks since the machine started, the 22nd field of the process's status line, which follows its name in
// brackets; the name may hold anything, brackets too.
std::optional<uint64_t> ProcessStart(uint32_t id) {
  if (!IsProcessRunning(id)) return std::nullopt;
  std::ifstream file("/proc/" + std::to_string(id) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return IsProcessRunning(id) ? std::optional<uint64_t>(0) : std::nullopt;
  const size_t nameEnd = line.rfind(')');
  std::istringstream fields(nameEnd == std::string::npos ? "" : line.substr(nameEnd + 1));
  constexpr int kFieldsBeforeStart = 19;  // From the state, the 3rd field, to the 21st.
  std::string skipped;
  for (int field = 0; field < kFieldsBeforeStart; ++field) fields >> skipped;
  uint64_t start = 0;
  return fields >> start ? start : 0;
}

std::string OwnModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnModulePath), &info) == 0) return {};
  // A link in a host's plug-in folder leads to the library's real place, where its data lies.
  std::error_code error;
  return FromPath(std::filesystem::canonical(info.dli_fname, error));
}

// A shared object carries no version record, so the library holds the texts that the Windows one keeps in its own.
std::string OwnVersionString(std::string_view key) {
  constexpr std::pair<std::string_view, const char*> kTexts[] = {
      {"CompanyName", QVL_VENDOR_NAME},  {"FileDescription", QVL_PRODUCT_NAME}, {"FileVersion", QVL_FILE_VERSION},
      {"LegalCopyright", QVL_COPYRIGHT}, {"ProductName", QVL_PRODUCT_NAME},     {"ProductVersion", QVL_PRODUCT_VERSION},
  };
  for (const auto& [name, text] : kTexts) {
    if (name == key) return text;
  }
  return {};
}

std::string UserDataRoot() {
  if (std::string root = Environment("XDG_DATA_HOME"); root.starts_with('/')) return root;
  const std::string home = Environment("HOME");
  return home.empty() ? home : home + "/.local/share";
}

std::string SharedDataRoot() { return UserDataRoot(); }

bool UserSpeaksJapanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const std::string locale = Environment(name); !locale.empty()) return locale.starts_with("ja");
  }
  return false;
}

bool OpenDocument(const std::string& pathOrAddress, WindowHandle) {
  static std::vector<pid_t> stillRunning;
  std::erase_if(stillRunning, [](pid_t earlier) { return waitpid(earlier, nullptr, WNOHANG) != 0; });

  std::string program = "xdg-open", target = pathOrAddress;
  char* const arguments[] = {program.data(), target.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;

  // The opener either fails at once, or may stay for as long as the document is open.
  using namespace std::chrono_literals;
  for (auto waited = 0ms; waited < 500ms; waited += 10ms) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != 0) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(10ms);
  }
  stillRunning.push_back(child);
  return true;
}

}  // namespace qvl::platform
