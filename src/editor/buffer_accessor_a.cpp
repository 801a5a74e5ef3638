/*
 * Resolves the instrument's paths once, when the accessor is made, so that code such as
 * CBufferHandlerA reaches a value through a member instead of searching by path. The results are
 * stored as they come, and a user has to allow for null, as CBufferHandlerA does before it links
 * tones or waves.
 */
#include "editor/buffer_accessor_a.h"

namespace qvl {

CBufferAccessorA::CBufferAccessorA(const CZelModuleContext& context) {
  stp = context.FindStruct("fm.stp");
  sys = context.FindStruct("fm.sys");
  pat = context.FindStruct("fm.pat");
  rhy = context.FindStruct("fm.rhy");
  mfx = context.FindStruct("fm.mfx");
  cho = context.FindStruct("fm.cho");
  rev = context.FindStruct("fm.rev");

  // One number per MIDI note, which CBufferHandlerA reads as velocities: above zero counts as
  // sounding.
  note = context.FindValue("ms.ch[0].note");
  allSoundOff = context.FindValue("ms.ch[0].cc[120]");

  bankId = context.FindValue("kt.gl.bankId");
  patchId = context.FindValue("kt.gl.patchId");
  rhyKeyId = context.FindValue("kt.gl.rhyKeyId");
  patToneState = context.FindValue("kt.gl.patToneState");
  rhyWmtState = context.FindValue("kt.gl.rhyWmtState");
  patToneActive = context.FindValue("kt.gl.patToneActive");
  rhyWmtActive = context.FindValue("kt.gl.rhyWmtActive");
  patState = context.FindValue("kt.gl.patState");
  rhyState = context.FindValue("kt.gl.rhyState");
  patchManager = context.FindValue("kt.gl.patchManager");
  patchListMain = context.FindValue("kt.gl.patchListMain");
  patchListSub = context.FindValue("kt.gl.patchListSub");
  setup = context.FindValue("kt.gl.setup");
  writePatch = context.FindValue("kt.gl.writePatch");
}

}  // namespace qvl
