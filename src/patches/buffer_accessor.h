#pragma once

#include "uiframework/buffers/module_context.h"

namespace qvl {

// The structs and values that the instrument's own code needs, found once for each instance. What the definitions lack
// is null. Use with the UI lock held.
struct CBufferAccessor : CZelBufferAccessor {
  // The seven parts of a patch record.
  CZelStruct* stp = nullptr;
  CZelStruct* sys = nullptr;
  CZelStruct* pat = nullptr;
  CZelStruct* rhy = nullptr;
  CZelStruct* mfx = nullptr;
  CZelStruct* cho = nullptr;
  CZelStruct* rev = nullptr;

  // The editor's keyboard, on MIDI channel 1.
  CZelValue* note = nullptr;
  CZelValue* allSoundOff = nullptr;

  CZelValue* bankId = nullptr;
  CZelValue* patchId = nullptr;
  CZelValue* rhyKeyId = nullptr;      // 0 is MIDI note 21.
  CZelValue* patToneState = nullptr;  // A bit for each tone that is linked for editing.
  CZelValue* rhyWmtState = nullptr;   // The same for the four waves of a rhythm key.
  CZelValue* patToneActive = nullptr;
  CZelValue* rhyWmtActive = nullptr;
  CZelValue* patState = nullptr;
  CZelValue* rhyState = nullptr;
  CZelValue* patchManager = nullptr;
  CZelValue* patchListMain = nullptr;
  CZelValue* patchListSub = nullptr;
  CZelValue* setup = nullptr;
  CZelValue* writePatch = nullptr;  // Even while a whole sound is being written, and odd otherwise.
};

// The module gives every instance its accessor as it creates it.
inline const CBufferAccessor& GetBufferAccessor(const CZelModuleContext& context) {
  return static_cast<const CBufferAccessor&>(*context.GetAccessor());
}

}  // namespace qvl
