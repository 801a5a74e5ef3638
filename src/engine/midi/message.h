// What travels between the engine's tasks: a message word and, for some statuses, a payload.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "engine/midi/events.h"

namespace qvl {

namespace status {
// Made inside the engine. Those below kPortEvent carry a payload.
constexpr uint8_t kSysEx = 0x01;
constexpr uint8_t kParamEvent = 0x40;
constexpr uint8_t kModeEvent = 0x41;
constexpr uint8_t kPortEvent = 0x70;  // Messages of the port were lost: reset its notes and controllers.
constexpr uint8_t kExchangeError = 0x71;
constexpr uint8_t kMetronome = 0x72;  // A click: data 1 is 0 plain, 1 accented. Nothing in the engine sends one.

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kPolyPressure = 0xA0;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
}  // namespace status

constexpr uint8_t kMidiInPort = 1;
constexpr uint8_t kInternalPort = 7;
constexpr int kMidiChannelCount = 16;

struct MdwWord {
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint8_t port = 0;

  // The status without the channel.
  uint8_t type() const { return status >= status::kNoteOff && status < status::kSysExStart ? status & 0xF0 : status; }
  int channel() const { return status & 0x0F; }
  bool HasPayload() const { return status < status::kPortEvent; }

  bool operator==(const MdwWord&) const = default;
};

// One system-exclusive message, from F0h to F7h.
struct SysExRecord {
  static constexpr size_t kCapacity = 512;

  // A byte that does not fit is lost.
  void Append(uint8_t byte) {
    if (count < kCapacity) storage[count++] = byte;
  }
  std::span<const uint8_t> bytes() const { return {storage.data(), count}; }

  size_t count = 0;
  std::array<uint8_t, kCapacity> storage{};
};

struct MdwMessage {
  // Each is valid only for its own status. The record is the sender's, and is reused after the call that passes it.
  const SysExRecord& sysEx() const { return *std::get<const SysExRecord*>(payload); }
  ParamEvent paramEvent() const { return std::get<ParamEvent>(payload); }
  ModeEvent modeEvent() const { return std::get<ModeEvent>(payload); }

  MdwWord word;
  std::variant<std::monostate, const SysExRecord*, ParamEvent, ModeEvent> payload;
};

}  // namespace qvl
