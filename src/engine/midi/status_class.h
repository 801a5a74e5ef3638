// What kind of message a MIDI status byte starts.
#pragma once

#include <cstdint>

#include "engine/midi/message.h"

namespace qvl {

constexpr bool IsStatusByte(uint8_t byte) { return byte >= 0x80; }
constexpr bool IsChannelStatus(uint8_t byte) { return IsStatusByte(byte) && byte < status::kSysExStart; }
// F9h and FDh are undefined.
constexpr bool IsRealtimeStatus(uint8_t byte) { return byte >= 0xF8 && byte != 0xF9 && byte != 0xFD; }

// Bytes in the message, with the status. 0 for system exclusive and for the undefined statuses.
constexpr int MessageLength(uint8_t byte) {
  if (IsChannelStatus(byte)) return byte >= status::kProgramChange && byte < status::kPitchBend ? 2 : 3;
  switch (byte) {
    case 0xF1:  // Time code.
    case 0xF3:  // Song select.
      return 2;
    case 0xF2:  // Song position.
      return 3;
    case 0xF6:  // Tune request.
      return 1;
    default: return IsRealtimeStatus(byte) ? 1 : 0;
  }
}

}  // namespace qvl
