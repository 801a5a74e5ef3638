/*
 * Asks the user for files through the desktop's chooser. The three public calls differ in mode and
 * all go through Choose, which splits the initial path, builds the filters and keeps the process
 * modal meanwhile. An empty list of paths means cancelled, and only a choice is written to the
 * caller's output.
 */
#include "winui/file_dialog.h"

#include "winui/modal_scope.h"

namespace qvl::UL {
namespace {

using Mode = platform::FileChooserOptions::Mode;

std::vector<std::string> Choose(Mode mode, const std::string& initialPath, const std::string& title,
                                const CExtensions& extensions) {
  // "a/b.bin" splits into "a/" and "b.bin". Without a slash, rfind returns npos, which wraps to 0
  // when 1 is added, so the whole string is the file name and the folder is empty.
  const size_t nameStart = initialPath.rfind('/') + 1;
  const bool hasDefault = mode == Mode::kSave && extensions && !extensions->empty();
  // Has to live until ChooseFiles returns, since its destructor enables the windows again.
  const CModalScope scope;
  std::vector<std::string> paths =
      platform::GetDesktop().ChooseFiles({.owner = scope.GetOwner(),
                                          .mode = mode,
                                          .title = title,
                                          .folder = initialPath.substr(0, nameStart),
                                          .fileName = initialPath.substr(nameStart),
                                          .defaultExtension = hasDefault ? extensions->front() : "",
                                          .filters = MakeFileFilters(extensions)});
  // Empty paths do not count as a choice; if nothing else is left, the callers report a cancel.
  std::erase(paths, "");
  return paths;
}

CFileDialog::Result TakeFirst(const std::vector<std::string>& chosen, std::string& path) {
  if (chosen.empty()) return CFileDialog::kCancelled;
  path = chosen.front();
  return CFileDialog::kChosen;
}

}  // namespace

std::vector<CFileFilter> MakeFileFilters(const CExtensions& extensions) {
  if (!extensions) return {};
  std::string patterns;
  for (const std::string& extension : *extensions) {
    // Entries without a leading dot are skipped. The others share one filter: ".bin" and ".mid"
    // become "*.bin;*.mid".
    if (extension.starts_with('.')) patterns += (patterns.empty() ? "*" : ";*") + extension;
  }
  std::vector<CFileFilter> filters;
  if (!patterns.empty()) filters.push_back({" Files", patterns});
  filters.push_back({"All Files", "*.*"});
  return filters;
}

CFileDialog::Result CFileDialog::OpenFile(const std::string& initialPath, const std::string& title,
                                          const CExtensions& extensions, std::string& path) {
  return TakeFirst(Choose(Mode::kOpen, initialPath, title, extensions), path);
}

CFileDialog::Result CFileDialog::OpenFiles(const std::string& initialPath, const std::string& title,
                                           const CExtensions& extensions, std::vector<std::string>& paths) {
  std::vector<std::string> chosen = Choose(Mode::kOpenMany, initialPath, title, extensions);
  // Tested before the move, so that a cancel leaves the caller's list as it was.
  if (chosen.empty()) return kCancelled;
  paths = std::move(chosen);
  return kChosen;
}

CFileDialog::Result CFileDialog::SaveFile(const std::string& initialPath, const std::string& title,
                                          const CExtensions& extensions, std::string& path) {
  return TakeFirst(Choose(Mode::kSave, initialPath, title, extensions), path);
}

}  // namespace qvl::UL
