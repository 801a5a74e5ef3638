/*
 * Ties the function names that scripts call to the commands of CPatchManager and to the transfer
 * session. Register hands the registry one functor for each name, and a call then arrives at
 * Invoke with the verb as text. The bank and patch functors choose a command by that verb and
 * finish with RefreshPatchViews, so that the controls catch up with the banks. The functors
 * defined here return an empty string.
 */
#include "patches/patch_functors.h"

#include "general/numbers.h"
#include "general/token_list.h"
#include "patches/bank_exchange.h"
#include "patches/buffer_accessor.h"
#include "patches/hardware_transfer.h"
#include "patches/struct_clipboard.h"
#include "uiframework/error_output.h"
#include "uiframework/framework.h"
#include "uiframework/functors.h"
#include "winui/cursor.h"
#include "winui/text_dialog.h"

namespace qvl {
namespace {

struct FAbout final : IZelFunctor {
  std::string Invoke(const std::string&, CZelModuleInstance&) override {
    UL::ShowAboutDialog("VST PlugIn Technology by Steinberg Media Technologies.");
    return {};
  }
};

struct FHelp final : IZelFunctor {
  std::string Invoke(const std::string&, CZelModuleInstance&) override {
    OpenManual();
    return {};
  }
};

struct FManagePatchBank final : IZelFunctor {
  std::string Invoke(const std::string& verb, CZelModuleInstance& instance) override {
    CPatchManager& manager = CPatchManager::Instance();
    // Only the stepping verbs exist for the sub list. All others act on the main list, and the
    // refresh at the end follows the same choice.
    const PatchList list = verb == "incSub" || verb == "decSub" ? kSubList : kMainList;
    if (verb == "select") {
      manager.ShowBankMenu(list);
    } else if (verb == "new") {
      manager.NewBank();
    } else if (verb == "delete") {
      manager.DeleteBank();
    } else if (verb == "import" || verb == "importTsv") {
      ImportBank(instance, verb == "importTsv");
    } else if (verb == "export" || verb == "exportTsv") {
      ExportBank(instance, verb == "exportTsv");
    } else if (verb == "inc" || verb == "incSub") {
      manager.SetCurrentBankIndex(list, manager.GetCurrentBankIndex(list) + 1);
    } else if (verb == "dec" || verb == "decSub") {
      manager.SetCurrentBankIndex(list, manager.GetCurrentBankIndex(list) - 1);
    }
    RefreshPatchViews(&instance, list);
    return {};
  }
};

// Loads the neighbour, within its bank, of the patch that the instance has loaded.
void StepPatch(int step, CZelModuleInstance& instance) {
  CPatchManager& manager = CPatchManager::Instance();
  // Sets the list to the patch that the instance has loaded. Without it, the step would count from
  // whatever is selected in the list.
  manager.SyncFromBuffers(instance);
  manager.SetPatchIndex(kMainList, manager.GetPatchIndex(kMainList) + step);
  manager.LoadPatch(instance, false);
}

struct FManagePatch final : IZelFunctor {
  std::string Invoke(const std::string& arguments, CZelModuleInstance& instance) override {
    constexpr std::string_view kLoad = "load";
    const std::string verb = ParseFunctorArguments(arguments);
    // The call was for another patch type, so not even the views are refreshed.
    if (verb.empty()) return {};
    CPatchManager& manager = CPatchManager::Instance();
    if (verb == kLoad) {
      manager.LoadPatch(instance, true);
      manager.RefreshPatchControl(kMainList);
    } else if (int32_t patch; verb.starts_with(kLoad) && GT::ScanDecimal(verb.substr(kLoad.size()), patch)) {
      // The number counts from 0: "load5" loads the sixth patch. A bare "load" was taken by the
      // branch above and keeps the list's selection.
      manager.SetPatchIndex(kMainList, patch);
      manager.LoadPatch(instance, false);
    } else if (verb == "save") {
      manager.StorePatch(instance, true);
    } else if (verb == "saveLast") {
      // This is the only difference from "save": the patch is stored where the instance loaded it
      // from, as in StepPatch, and not at the list's selection.
      manager.SyncFromBuffers(instance);
      manager.StorePatch(instance, true);
    } else if (verb == "rename") {
      manager.RenamePatch(kMainList);
    } else if (verb == "inc" || verb == "dec") {
      StepPatch(verb == "inc" ? 1 : -1, instance);
    } else if (IsTransferVerb(verb)) {
      // The session blocks until the unit has answered or the time is up.
      const UL::CWaitCursor waitCursor;
      RunTransferSession(instance);
    }
    RefreshPatchViews(&instance);
    return {};
  }
};

template <typename Functor>
void Register(const char* name) {
  // Each functor type has its own static object, which lives on after the registration.
  static Functor functor;
  CZelFunctorRegistry::Instance().Register(name, functor);
}

}  // namespace

void RegisterPatchFunctors() {
  Register<FAbout>("About");
  Register<FHelp>("Help");
  Register<FManagePatchBank>("ManagePatchBank");
  Register<FManagePatch>("ManagePatch");
  Register<FUtility>("StructClipboard");
  RegisterHardwareFunctors();
}

std::string ParseFunctorArguments(const std::string& arguments) {
  const GT::CTokenList tokens(arguments, ',', true);
  // "load" and "load,0" both give "load", and "load,1" gives an empty verb.
  return GT::ParseInt(tokens.GetToken(1, "")) == 0 ? tokens.GetToken(0) : "";
}

void RefreshPatchViews(CZelModuleInstance* instance, PatchList list) {
  // Must stay ahead of the first use of the pointer, which may be stale. The check needs only its
  // value.
  if (!CZelFramework::Instance().HasInstance(instance)) return;
  CZelModuleContext& context = instance->context;
  const CBufferAccessor& buffers = GetBufferAccessor(context);
  for (CZelValue* state : {buffers.patchManager, list == kMainList ? buffers.patchListMain : buffers.patchListSub}) {
    // A control that the definitions lack is null here and is skipped. ShowChanges follows once
    // both values are set.
    if (state) context.SetNumber(*state, 1, false);
  }
  context.ShowChanges();
}

}  // namespace qvl
