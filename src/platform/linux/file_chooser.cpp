// File choosers are zenity's, run as a child process that prints the chosen paths.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "platform/linux/ui_thread.h"
#include "platform/linux/widgets.h"

namespace qvl::platform::widgets {
namespace {

using Mode = FileChooserOptions::Mode;

std::vector<std::string> CommandLine(const FileChooserOptions& options) {
  std::vector<std::string> words = {"zenity", "--file-selection", "--separator=\n", "--title=" + options.title};
  if (!options.folder.empty() || !options.fileName.empty()) {
    words.push_back("--filename=" + options.folder + options.fileName);
  }
  if (options.mode == Mode::kOpenMany) words.emplace_back("--multiple");
  if (options.mode == Mode::kSave) words.insert(words.end(), {"--save", "--confirm-overwrite"});
  for (auto [description, patterns] : options.filters) {
    std::ranges::replace(patterns, ';', ' ');
    words.push_back("--file-filter=" + description + " | " + (patterns == "*.*" ? "*" : patterns));
  }
  return words;
}

// The child's process ID, or 0.
pid_t Start(std::vector<std::string> words, int output) {
  std::vector<char*> arguments;
  arguments.reserve(words.size() + 1);
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  pid_t child = 0;
  const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : 0;
}

// All that the child prints; nothing when the wait is cut short, which ends the child.
std::string Collect(pid_t child, int input) {
  std::string text;
  bool ended = false;
  fcntl(input, F_SETFL, O_NONBLOCK);
  WatchFile(input, [&] {
    char bytes[512];
    ssize_t count;
    while ((count = read(input, bytes, sizeof bytes)) > 0) text.append(bytes, count);
    ended |= count == 0 || (errno != EAGAIN && errno != EINTR);
  });
  SystemDesktop().RunModalLoop([&] { return ended; });
  UnwatchFile(input);
  if (!ended) kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
  return ended ? text : "";
}

// zenity knows no default extension, so it has not asked about the file that the longer name may mean.
bool AddDefaultExtension(std::string& path, const FileChooserOptions& options) {
  if (options.defaultExtension.empty() || path.find('.', path.rfind('/') + 1) != std::string::npos) return true;
  path += options.defaultExtension;
  if (access(path.c_str(), F_OK) != 0) return true;
  return ShowMessageBox({options.owner, options.title, path + " already exists.\nDo you want to replace it?",
                         BoxButtons::kYesNo, BoxIcon::kWarning}) == BoxAnswer::kYes;
}

}  // namespace

std::vector<std::string> ChooseFiles(const FileChooserOptions& options) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  const pid_t child = Start(CommandLine(options), ends[1]);
  close(ends[1]);
  std::istringstream lines(child != 0 ? Collect(child, ends[0]) : "");
  close(ends[0]);
  if (child == 0) {
    ShowMessageBox({options.owner, options.title, "Choosing a file needs the program zenity, which is not installed.",
                    BoxButtons::kOk, BoxIcon::kError});
  }
  std::vector<std::string> paths;
  for (std::string path; std::getline(lines, path);) {
    if (path.starts_with('/') && AddDefaultExtension(path, options)) paths.push_back(path);
  }
  return paths;
}

}  // namespace qvl::platform::widgets
