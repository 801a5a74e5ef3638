#pragma once

#include <cstdint>
#include <string>

#include "general/text_code_table.h"

namespace qvl {

// The instrument's messages. In the text file each goes by its name here, without the k.
enum TextCode : int32_t {
  kCodeAskSaveMessage = 0,
  kCodeReadSmfMessage = 1,
  kCodeReadFileError = 2,
  kCodeWriteFileError = 3,
  kCodeConnectTargetError = 4,
  kCodeMidiDeviceError = 5,
  kCodeMidiReconnectMessage = 6,
  kCodeUpdateViewMessage = 11,
  kCodeManualFileName = 12,
  kCodeManualOpenError = 13,
  kCodeBrowserOpenError = 14,
  kCodeSendPatchesMessage = 19,
  kCodeGetPatchesMessage = 20,
  kCodeFaroxenSendMessage = 21,
  kCodeFaroxenGetMessage = 22,
  kCodeFaroxenUpdateMessage = 23,
  kCodeFaroxenInvalidFileError = 24,
  kCodeFaroxenInvalidPacketError = 25,
  kCodeFaroxenConnectTargetError = 26,
  kCodeFaroxenDeviceVersionError = 27,
  kCodeFaroxenDeviceSlotError = 28,
  kCodeFaroxenModelError = 29,
  kCodeFaroxenOtherSlotError = 30,
  kCodeFaroxenConfirmMessage = 31,
  kCodeFaroxenOtherModelMessage = 34,
  kCodeFaroxenAlreadyMessage = 35,
  kCodeFaroxenDeviceUnavailableError = 36,
  kCodeRenamePatchBankError = 37,
  kCodeDeletePatchBankMessage = 38,
  kCodeContentStoreUrl = 39,
  kCodeMorvelQuenMicrositeUrl = 41,
  kCodeMorvelQuenUrl = 42,
  kCodeTorva1DownloadUrl = 43,
  kCodeTorva1mDownloadUrl = 44,
  kCodeTorva8DownloadUrl = 45,
  kCodeFaroXenSoftSynthUrl = 46,
  kCodeSaveBanksDiskFullError = 47,
  kCodeSaveBanksFolderError = 48,
  kCodeBankSavedBesideChangedMessage = 49,
  kCodeBankSavedBesideInTheWayMessage = 50,
  kCodeSaveBanksNoNameError = 51,
  kCodeBankSavedBesideLinkMessage = 52,
  // The forms of 47, 48 and 51 for one bank.
  kCodeSaveBankDiskFullError = 53,
  kCodeSaveBankFolderError = 54,
  kCodeSaveBankNoNameError = 55,
  // Files that another program held for longer than a save waits, in the forms for many banks and for one.
  kCodeSaveBanksInUseError = 56,
  kCodeSaveBankInUseError = 57,
};

GT::CTextCodeTable::Names TextCodeNames();

// Fills the process's table from the script folder. Call with the UI lock held.
bool LoadTextCodes(const std::string& scriptFolder, bool japanese);

}  // namespace qvl
