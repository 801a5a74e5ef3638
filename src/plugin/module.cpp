/*
 * Counts the users of what the library's instances share, loading it for the first and unloading
 * it after the last. load() goes from settings and folders to fonts, definitions and texts, and
 * ends with the timer and a display. It stops at the first step that fails, and retain() then has
 * unload() clear away the steps already done. createInstance() and destroyInstance() need the
 * loaded definitions, so their calls belong between retain() and release().
 */
#include "plugin/module.h"

#include "editor/buffer_accessor_a.h"
#include "editor/control_factory.h"
#include "general/app_info.h"
#include "general/files.h"
#include "general/plugin_strings.h"
#include "general/profile.h"
#include "general/text_codes.h"
#include "general/ui_thread_timer.h"
#include "patches/patch_functors.h"
#include "patches/patch_id.h"
#include "patches/patch_manager.h"
#include "platform/clipboard.h"
#include "platform/fonts.h"
#include "platform/system.h"
#include "platform/ui_loop.h"
#include "uiframework/folders.h"
#include "uiframework/framework.h"
#include "uiframework/functors.h"
#include "uiframework/views/view_manager.h"
#include "winui/text_dialog.h"
#include "winui/text_out_window.h"
#include "winui/timer_text_out.h"
#include "winui/tip_bar.h"

namespace qvl {
namespace {

std::string Join(const std::string& folder, const std::string& name) { return folder + '/' + name; }
std::string ProductPath() { return Join(PluginStrings::kVendorName, PluginStrings::kProductName); }

// `folder` is filled in even on failure, so that the message can name the path that was tried.
bool CreateDataFolder(GT::SpecialFolder root, std::string& folder) {
  const std::string rootPath = GT::GetSpecialFolder(root);
  folder = Join(rootPath, ProductPath());
  // An unknown root must not get as far as CreateFolder(): joined to the product path, an empty
  // root gives a path that starts at "/".
  if (!rootPath.empty() && GT::CreateFolder(folder)) return true;
  GetTextOutWindow().Printf("Unable to create folder. : %s\n", folder.c_str());
  return false;
}

bool SetUpFolders(const std::string& libraryFolder) {
  CZelFolders& folders = CZelFolders::Instance();
  folders.script = Join(libraryFolder, PluginStrings::kScriptFolderName);
  folders.patch = Join(libraryFolder, PluginStrings::kPatchFolderName);
  folders.manual = Join(libraryFolder, PluginStrings::kManualFolderName);
  // The second folder is tried only if the first was made, so a failure prints one message.
  if (!CreateDataFolder(GT::SpecialFolder::kCommonAppData, folders.sharedData) ||
      !CreateDataFolder(GT::SpecialFolder::kLocalAppData, folders.userData)) {
    return false;
  }
  GT::MakeFolderAccessible(folders.sharedData);
  GT::ClearReadOnlyTree(folders.userData);
  return true;
}

// Gives back false, so that a failing step of load() can show its box and return in one statement.
bool Refuse(const char* message) {
  UL::MessageBox(nullptr, message, "");
  return false;
}

}  // namespace

CModuleB& CModuleB::Instance() {
  static CModuleB module;
  return module;
}

bool CModuleB::retain() {
  if (users_ == 0 && !load()) {
    // A box lets go of the UI lock, and another instance may have loaded the module meanwhile.
    if (users_ == 0) unload();
    // The user was not counted, so a caller that gets false must not call release().
    return false;
  }
  ++users_;
  return true;
}

void CModuleB::release() {
  // With two users the first release takes the count from 2 to 1 and stops here. Only the one that
  // reaches 0 saves the settings and unloads.
  if (--users_ != 0) return;
  SaveInvertWheelSetting();
  SavePatchIdFormat();
  unload();
}

bool CModuleB::load() {
  GT::GetIniProfile().Configure(ProductPath());
  LoadInvertWheelSetting();
  SetCurrentControlFactory(&GetControlFactory());
  LoadPatchIdFormat();
  const std::string libraryFolder = GT::GetOwnModuleFolder();
  // Has to precede the definitions and texts, which are read from the script folder that it sets.
  if (!SetUpFolders(libraryFolder)) return false;
  RegisterFonts(Join(libraryFolder, PluginStrings::kFontFolderName));

  const std::string& scriptFolder = CZelFolders::Instance().script;
  CZelFramework& framework = CZelFramework::Instance();
  if (!framework.ReadDefinitionFile(Join(scriptFolder, PluginStrings::kDefinitionFileName))) {
    return Refuse("Unable to read script.");
  }
  if (!framework.CreateResourceManager()) return Refuse("Unable to initialize.");
  if (!LoadTextCodes(scriptFolder, platform::UserSpeaksJapanese())) {
    GetTextOutWindow().Printf("Unable to read message texts. : %s\n", scriptFolder.c_str());
    return false;
  }

  CZelFunctorRegistry::Instance().RegisterBuiltins();
  RegisterPatchFunctors();
  CUiThreadTimer::Instance().start();
  return GetTimerTextOutWindow().CreateDisplay();
}

void CModuleB::unload() {
  UL::GetTipBar().Destroy();
  GetTimerTextOutWindow().DestroyDisplay();
  GT::GetAppInfo().mainWindow = nullptr;
  platform::ReleaseClipboard();
  // Stopped before the framework releases everything, so that no later tick works on what is gone.
  CUiThreadTimer::Instance().stop();
  CZelFramework::Instance().ReleaseAll();
  for (const std::string& file : fontFiles_) platform::UnregisterFontFile(file);
  // Emptied so that a later load and unload do not unregister the same files twice.
  fontFiles_.clear();
  // Last, because it lets go of the UI lock while it waits.
  platform::StopUiLoop();
}

void CModuleB::RegisterFonts(const std::string& folder) {
  std::vector<std::string> subFolders, files;
  GT::ListFolder(folder, subFolders, files);
  for (const std::string& file : files) {
    // Only files that were really registered are remembered, since unload() unregisters each one
    // in the list. Subfolders are not searched.
    if (platform::RegisterFontFile(file)) fontFiles_.push_back(file);
  }
}

CZelModuleInstance* CModuleB::createInstance() {
  CZelModuleInstance* instance = CZelFramework::Instance().CreateInstance();
  if (!instance) return nullptr;
  instance->context.SetAccessor(std::make_unique<CBufferAccessorA>(instance->context));
  LoadWindowPositions(*instance->views);
  CPatchManager::Instance().LoadBanks(*instance);
  // The caller hands the pointer back through destroyInstance() and does not delete it.
  return instance;
}

void CModuleB::destroyInstance(CZelModuleInstance* instance) {
  CPatchManager::Instance().Release(*instance);
  // The positions are read from the views, so this must come before the instance is destroyed.
  SaveWindowPositions(*instance->views);
  CZelFramework::Instance().DestroyInstance(instance);
}

}  // namespace qvl
