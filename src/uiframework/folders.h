#pragma once

#include <string>

namespace qvl {

// Where the installed data and the user's data lie, with '/' separators and none at the end. The module sets them once,
// before the definitions are read.
struct CZelFolders {
  static CZelFolders& Instance() {
    static CZelFolders folders;
    return folders;
  }

  std::string userData;
  std::string sharedData;
  std::string manual;
  std::string script;
  std::string patch;
};

}  // namespace qvl
