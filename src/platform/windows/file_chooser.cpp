#include <shobjidl.h>

#include <algorithm>

#include "platform/ui_lock.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/modal_wait.h"
#include "platform/windows/wide_text.h"

namespace qvl::platform::dialogs {
namespace {

using Mode = FileChooserOptions::Mode;

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, Releaser>;

// The host has normally started COM on this thread already; then this only counts.
class ComScope {
 public:
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
};

void SetUp(IFileDialog& dialog, const FileChooserOptions& options) {
  IShellItem* folder = nullptr;
  if (SUCCEEDED(SHCreateItemFromParsingName(ToNativePath(options.folder).c_str(), nullptr, IID_PPV_ARGS(&folder)))) {
    dialog.SetFolder(ComPointer<IShellItem>(folder).get());
  }
  dialog.SetFileName(ToWide(options.fileName).c_str());
  // The shell adds the dot itself.
  const std::string& extension = options.defaultExtension;
  if (!extension.empty()) dialog.SetDefaultExtension(ToWide(extension.substr(extension[0] == '.')).c_str());

  std::vector<std::wstring> texts;
  for (const auto& filter : options.filters)
    texts.insert(texts.end(), {ToWide(filter.description), ToWide(filter.patterns)});
  std::vector<COMDLG_FILTERSPEC> types;
  for (size_t index = 0; index < texts.size(); index += 2)
    types.push_back({texts[index].c_str(), texts[index + 1].c_str()});
  if (!types.empty()) dialog.SetFileTypes(static_cast<UINT>(types.size()), types.data());

  FILEOPENDIALOGOPTIONS flags = FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
  if (options.mode == Mode::kOpenMany) flags |= FOS_ALLOWMULTISELECT;
  if (options.mode == Mode::kSave) flags |= FOS_OVERWRITEPROMPT;
  dialog.SetOptions(flags);
  dialog.SetTitle(ToWide(options.title).c_str());
}

void AddPath(std::vector<std::string>& paths, ComPointer<IShellItem> item) {
  wchar_t* name = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) return;
  std::ranges::replace(paths.emplace_back(ToUtf8(name)), '\\', '/');
  CoTaskMemFree(name);
}

std::vector<std::string> ChosenPaths(IFileDialog& dialog, Mode mode) {
  std::vector<std::string> paths;
  IShellItem* item = nullptr;
  if (mode != Mode::kOpenMany) {
    if (SUCCEEDED(dialog.GetResult(&item))) AddPath(paths, ComPointer<IShellItem>(item));
    return paths;
  }
  IFileOpenDialog* openDialog = nullptr;
  IShellItemArray* array = nullptr;
  if (FAILED(dialog.QueryInterface(IID_PPV_ARGS(&openDialog))) ||
      FAILED(ComPointer<IFileOpenDialog>(openDialog)->GetResults(&array))) {
    return paths;
  }
  const ComPointer<IShellItemArray> items(array);
  for (DWORD index = 0; SUCCEEDED(items->GetItemAt(index, &item)); ++index)
    AddPath(paths, ComPointer<IShellItem>(item));
  return paths;
}

}  // namespace

std::vector<std::string> ChooseFiles(const FileChooserOptions& options) {
  const ComScope com;
  IFileDialog* created = nullptr;
  const CLSID& kind = options.mode == Mode::kSave ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
  if (FAILED(CoCreateInstance(kind, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&created)))) return {};
  const ComPointer<IFileDialog> dialog(created);
  SetUp(*dialog, options);
  const ModalWait wait;
  HRESULT result = E_FAIL;
  {
    const UiUnlock unlock;
    result = dialog->Show(static_cast<HWND>(options.owner));
  }
  if (FAILED(result) || wait.WasCutShort()) return {};
  return ChosenPaths(*dialog, options.mode);
}

}  // namespace qvl::platform::dialogs
