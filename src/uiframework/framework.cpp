/*
 * Takes the plug-in from text to running instances: definitions are gathered, the resources are
 * created from them, and each instance then gets its buffers, its MIDI endpoints and its root
 * panels. That order matters, because the endpoints look up their structs in the finished context.
 * Teardown goes through DestroyInstance() for one instance and ReleaseAll() for everything.
 */
#include "uiframework/framework.h"

#include "general/process_wide.h"
#include "general/text_file.h"
#include "uiframework/buffers/context_builder.h"
#include "uiframework/definitions/definition_reader.h"
#include "uiframework/functors.h"
#include "uiframework/midi/endpoints.h"
#include "uiframework/resources/resource_manager.h"
#include "uiframework/views/view_manager.h"
#include "winui/text_out_window.h"

namespace qvl {

CZelFramework& CZelFramework::Instance() { return GT::ProcessWide<CZelFramework>(); }

bool CZelFramework::ReadDefinitions(std::string_view text) { return qvl::ReadDefinitions(text, definitions_); }

bool CZelFramework::ReadDefinitionFile(const std::string& path) {
  const std::optional<std::string> text = GT::ReadTextFile(path);
  if (!text) GetTextOutWindow().Write("Unable to open definition file. : " + path + '\n');
  return text && ReadDefinitions(*text);
}

bool CZelFramework::CreateResourceManager() {
  if (CZelResourceManager::Instance().CreateResources(definitions_)) return true;
  GetTextOutWindow().Write("Unable to create resource manager.\n");
  ReleaseAll();
  return false;
}

// The instance joins the list only when each step has succeeded. On an early return the unique_ptr
// destroys the half-built one.
CZelModuleInstance* CZelFramework::CreateInstance() {
  auto instance = std::make_unique<CZelModuleInstance>();
  if (!BuildModuleContext(definitions_, instance->context)) {
    GetTextOutWindow().Write("Unable to create buffer manager.\n");
    return nullptr;
  }
  instance->midi = std::make_shared<CZelMidiSet>();
  if (!instance->midi->Create(definitions_, instance->context)) {
    GetTextOutWindow().Write("Unable to create MIDI manager.\n");
    return nullptr;
  }
  if (!CZelViewManager::CreateRootPanels(definitions_, *instance)) {
    GetTextOutWindow().Write("Unable to create view manager.\n");
    return nullptr;
  }
  return instances_.emplace_back(std::move(instance)).get();
}

void CZelFramework::DestroyInstance(CZelModuleInstance* instance) {
  if (!instance) return;
  CZelViewManager::ReleaseContext(*instance);
  instance->midi->Unlink();
  // Queued calls hold a plain pointer to the instance, so they must go before the erase below
  // frees it.
  CZelFunctorRegistry::Instance().DropCalls(*instance);
  std::erase_if(instances_, [instance](const auto& owned) { return owned.get() == instance; });
}

// DestroyInstance() erases the instance it is given, which is what ends the loop.
void CZelFramework::ReleaseAll() {
  while (!instances_.empty()) DestroyInstance(instances_.back().get());
  definitions_ = {};
  CZelResourceManager::Instance().Release();
}

}  // namespace qvl
