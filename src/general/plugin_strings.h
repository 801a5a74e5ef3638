#pragma once

#include <array>
#include <cstdint>

#include "platform/version.h"

namespace qvl {

// The names by which hosts, folders, files and devices know this instrument.
struct PluginStrings {
  static constexpr char kProductName[] = QVL_PRODUCT_NAME;
  static constexpr char kVendorName[] = QVL_VENDOR_NAME;
  static constexpr char kEarlierVendorName[] = "Morvel";
  static constexpr int32_t kVersion = QVL_VENDOR_VERSION;

  static constexpr char kPatchFolderName[] = "Patch";
  static constexpr char kScriptFolderName[] = "Script";
  static constexpr char kManualFolderName[] = "Manual";
  static constexpr char kFontFolderName[] = "Fonts";
  static constexpr char kDefinitionFileName[] = "Script.xml";

  static constexpr char kPatchGroupCode[] = "PG-KAV31";
  static constexpr char kPreferredMidiPortName[] = "TORVA-1 CTRL";
  static constexpr std::array kPresetBankNames{"PR-A", "PR-B", "PR-C", "PR-D"};
};

}  // namespace qvl
