#pragma once

// Work on the text of a path. Inside the program folders are separated by '/'. Any thread.

#include <string>
#include <string_view>

namespace qvl::GT {

// False for a colon anywhere but after a drive letter, or two backslashes anywhere but at the start. POSIX paths may
// hold either.
bool IsPathSyntaxValid(std::string_view path);

// Whether a file can take the name on every target. False for a name that is empty, starts with a dot, ends with a dot
// or a blank, holds a control character or one of " * / : < > ? \ |, or is a device's on Windows: CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM1 to COM9 and LPT1 to LPT9 in any case, alone or before a dot. Its length is not looked at.
bool IsValidFileName(std::string_view name);

// A path taken apart at its last separator and at the last dot after that.
struct CFilePath {
  explicit CFilePath(std::string_view path, char separator = '/');

  std::string GetFolder() const { return folder.substr(0, folder.empty() ? 0 : folder.size() - 1); }
  std::string GetFileName() const { return baseName + extension; }

  std::string folder;  // with the separator at its end
  std::string baseName;
  std::string extension;  // with its dot
};

}  // namespace qvl::GT
