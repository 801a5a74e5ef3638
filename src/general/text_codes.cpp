#include "general/text_codes.h"

namespace qvl {

bool LoadTextCodes(const std::string& scriptFolder, bool japanese) {
  GT::GetTextCodeTable().SetLanguage(japanese ? 1 : 0);
  return GT::GetTextCodeTable().Load(scriptFolder + "/TextCodeTable.dat", TextCodeNames());
}

GT::CTextCodeTable::Names TextCodeNames() {
  return {
      {"CodeAskSaveMessage", kCodeAskSaveMessage},
      {"CodeReadSmfMessage", kCodeReadSmfMessage},
      {"CodeReadFileError", kCodeReadFileError},
      {"CodeWriteFileError", kCodeWriteFileError},
      {"CodeConnectTargetError", kCodeConnectTargetError},
      {"CodeMidiDeviceError", kCodeMidiDeviceError},
      {"CodeMidiReconnectMessage", kCodeMidiReconnectMessage},
      {"CodeUpdateViewMessage", kCodeUpdateViewMessage},
      {"CodeManualFileName", kCodeManualFileName},
      {"CodeManualOpenError", kCodeManualOpenError},
      {"CodeBrowserOpenError", kCodeBrowserOpenError},
      {"CodeSendPatchesMessage", kCodeSendPatchesMessage},
      {"CodeGetPatchesMessage", kCodeGetPatchesMessage},
      {"CodeFaroxenSendMessage", kCodeFaroxenSendMessage},
      {"CodeFaroxenGetMessage", kCodeFaroxenGetMessage},
      {"CodeFaroxenUpdateMessage", kCodeFaroxenUpdateMessage},
      {"CodeFaroxenInvalidFileError", kCodeFaroxenInvalidFileError},
      {"CodeFaroxenInvalidPacketError", kCodeFaroxenInvalidPacketError},
      {"CodeFaroxenConnectTargetError", kCodeFaroxenConnectTargetError},
      {"CodeFaroxenDeviceVersionError", kCodeFaroxenDeviceVersionError},
      {"CodeFaroxenDeviceSlotError", kCodeFaroxenDeviceSlotError},
      {"CodeFaroxenModelError", kCodeFaroxenModelError},
      {"CodeFaroxenOtherSlotError", kCodeFaroxenOtherSlotError},
      {"CodeFaroxenConfirmMessage", kCodeFaroxenConfirmMessage},
      {"CodeFaroxenOtherModelMessage", kCodeFaroxenOtherModelMessage},
      {"CodeFaroxenAlreadyMessage", kCodeFaroxenAlreadyMessage},
      {"CodeFaroxenDeviceUnavailableError", kCodeFaroxenDeviceUnavailableError},
      {"CodeRenamePatchBankError", kCodeRenamePatchBankError},
      {"CodeDeletePatchBankMessage", kCodeDeletePatchBankMessage},
      {"CodeContentStoreUrl", kCodeContentStoreUrl},
      {"CodeMorvelQuenMicrositeUrl", kCodeMorvelQuenMicrositeUrl},
      {"CodeMorvelQuenUrl", kCodeMorvelQuenUrl},
      {"CodeTorva1DownloadUrl", kCodeTorva1DownloadUrl},
      {"CodeTorva1mDownloadUrl", kCodeTorva1mDownloadUrl},
      {"CodeTorva8DownloadUrl", kCodeTorva8DownloadUrl},
      {"CodeFaroXenSoftSynthUrl", kCodeFaroXenSoftSynthUrl},
      {"CodeSaveBanksDiskFullError", kCodeSaveBanksDiskFullError},
      {"CodeSaveBanksFolderError", kCodeSaveBanksFolderError},
      {"CodeBankSavedBesideChangedMessage", kCodeBankSavedBesideChangedMessage},
      {"CodeBankSavedBesideInTheWayMessage", kCodeBankSavedBesideInTheWayMessage},
      {"CodeSaveBanksNoNameError", kCodeSaveBanksNoNameError},
      {"CodeBankSavedBesideLinkMessage", kCodeBankSavedBesideLinkMessage},
      {"CodeSaveBankDiskFullError", kCodeSaveBankDiskFullError},
      {"CodeSaveBankFolderError", kCodeSaveBankFolderError},
      {"CodeSaveBankNoNameError", kCodeSaveBankNoNameError},
      {"CodeSaveBanksInUseError", kCodeSaveBanksInUseError},
      {"CodeSaveBankInUseError", kCodeSaveBankInUseError},
  };
}

}  // namespace qvl
