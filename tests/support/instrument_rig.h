/*
 * A test fixture that points the shared folder settings at a scratch tree, loads the instrument's
 * text codes and definitions into the framework, and lets a test open instances, reach their
 * values by path and edit them. Open() lists what it made, so the destructor can close the
 * leftovers before the framework releases what it holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "editor/buffer_accessor_a.h"
#include "general/files.h"
#include "general/text_codes.h"
#include "patches/patch_manager.h"
#include "support/paths.h"
#include "support/ui_rig.h"
#include "uiframework/folders.h"
#include "uiframework/framework.h"

namespace qvl::test {

// The instrument's definitions and patch manager, with empty bank folders of the test's own and no windows.
class InstrumentRig : public testing::Test {
 protected:
  InstrumentRig() {
    // The scratch folder is the same for the whole process, so this drops the banks that an
    // earlier test left behind. A folder that does not exist yet is no error.
    std::filesystem::remove_all(root);
    folders = {.userData = root + "/Morvel Cloud/banks",
               .script = GeneratedFolder() + "/install/Script",
               .patch = root + "/installed"};
    EXPECT_TRUE(GT::CreateFolder(folders.userData) && GT::CreateFolder(folders.patch));
    EXPECT_TRUE(LoadTextCodes(folders.script, false));
    EXPECT_TRUE(framework.ReadDefinitionFile(folders.script + "/Script.xml") && framework.CreateResourceManager());
  }
  ~InstrumentRig() override {
    CloseAll();
    framework.ReleaseAll();
  }

  CZelModuleInstance& Open() {
    CZelModuleInstance* instance = framework.CreateInstance();
    if (!instance) throw std::runtime_error(ui.log);
    instance->context.SetAccessor(std::make_unique<CBufferAccessorA>(instance->context));
    manager.LoadBanks(*instance);
    return *instances_.emplace_back(instance);
  }
  void Close(CZelModuleInstance& instance) {
    // The reference names the instance itself and not the list's slot, so it stays good after the
    // erase, also when CloseAll() passes the last entry.
    std::erase(instances_, &instance);
    manager.Release(instance);
    framework.DestroyInstance(&instance);
  }
  void CloseAll() {
    while (!instances_.empty()) Close(*instances_.back());
  }

  static CZelValue& Value(const CZelModuleInstance& instance, const std::string& path) {
    CZelValue* value = instance.context.FindValue(path);
    if (!value) throw std::runtime_error("There is no " + path);
    return *value;
  }
  static int32_t Number(const CZelModuleInstance& instance, const std::string& path) {
    return Value(instance, path).GetNumber();
  }
  // As a control would.
  static void Edit(CZelModuleInstance& instance, const std::string& path, int32_t number, bool final = true) {
    instance.context.SetNumber(Value(instance, path), number, final);
    instance.context.FinishChanges();
  }

  // Built before the constructor body runs, so its log already collects messages while the
  // definitions load, and Open() can throw that text.
  UiRig ui;
  const std::string root = ScratchFolder() + "/instrument";
  CZelFolders& folders = CZelFolders::Instance();
  CZelFramework& framework = CZelFramework::Instance();
  CPatchManager& manager = CPatchManager::Instance();

 private:
  std::vector<CZelModuleInstance*> instances_;
};

}  // namespace qvl::test
