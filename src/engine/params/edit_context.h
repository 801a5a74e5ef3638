// The parameter memory together with everything that a change to it reaches. Domain lock held.
#pragma once

#include <array>
#include <cstdint>

#include "engine/midi/midi_out.h"
#include "engine/midi/param_hub.h"
#include "engine/params/effect_type_store.h"
#include "engine/params/multisample_tables.h"
#include "engine/params/parameter_memory.h"
#include "engine/params/user_memory.h"

namespace qvl {

// System settings as the parameter task last saw them committed.
struct SystemSwitches {
  static constexpr uint8_t kAllDevices = 0x7F;

  void CacheSystemSwitches(const ParamBlockRef& systemCommon);
  void CacheTransmitSwitches(const ParamBlockRef& systemController);

  bool IsOwnDeviceId(uint8_t id) const { return id == kAllDevices || id == deviceId; }

  uint8_t deviceId = kAllDevices;
  bool rxSysEx = true;
  bool rxGm1SystemOn = true;
  bool rxGm2SystemOn = true;
  bool rxHbReset = true;
  bool editEcho = false;
  bool txProgramChange = false;
  bool txBankSelect = false;
  std::array<int, 3> selectChannels{};  // Of the performance select and the two patch-mode selects.
};

struct EditContext {
  EditContext(CPRMHServer& eventHub, CMidiOut& output, const chip::WaveRomSpace& waveSpace)
      : hub(eventHub), midiOut(output), waves(waveSpace) {}

  // A channel above 15 is off.
  void SendProgramChangeOut(SoundSelect select, int channel) const;

  CPRMHServer& hub;
  CMidiOut& midiOut;
  const chip::WaveRomSpace& waves;

  ParameterMemory memory;
  UserMemory user;
  MultisampleTables multisamples{user};
  SystemSwitches switches;
  EffectTypeStore effectTypes;
  int committedSoundMode = sound_mode::kPatch;
  bool pianoModeEntered = false;
};

}  // namespace qvl
