// Facts about the process and its user. Texts and paths are UTF-8, with '/' between folders. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window.h"

namespace qvl::platform {

uint32_t ProcessId();
// Whether a process of this id runs, ours or another user's. One that has ended may have passed its id on.
bool IsProcessRunning(uint32_t id);
// When the process of this id that runs now started, in the system's own units, which tells it apart from an earlier
// process that had the id. None where no process has the id, and 0 where one has it whose start cannot be asked.
std::optional<uint64_t> ProcessStart(uint32_t id);

// The file that this code was loaded from.
std::string OwnModulePath();

// A text of the version record that this file carries, such as "FileDescription"; empty for a key it lacks.
std::string OwnVersionString(std::string_view key);

// The folders below which applications keep data, for this user and for all users. Empty when there is none.
std::string UserDataRoot();
std::string SharedDataRoot();

bool UserSpeaksJapanese();

// Opens a file or an internet address with the user's application for it. Call with the UI lock held.
bool OpenDocument(const std::string& pathOrAddress, WindowHandle owner);

}  // namespace qvl::platform
