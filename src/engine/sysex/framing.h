// Takes a system-exclusive message apart, and builds the maker's DT1. Nothing here acts on a message or keeps state.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "engine/midi/message.h"

namespace qvl::sysex {

using Bytes = std::span<const uint8_t>;

constexpr uint8_t kMakerId = 0x41;
constexpr uint8_t kUniversalNonRealtime = 0x7E;
constexpr uint8_t kUniversalRealtime = 0x7F;

// Each leading zero byte of a model ID counts as 100h.
constexpr int kOwnModel = 0x16B;
constexpr int kHbModel = 0x42;

// A message that the engine has no use for, and why.
enum class Unhandled { kMalformed, kOtherManufacturer, kUnknownMakerMessage, kUnknownRealtime, kUnknownNonRealtime };

enum class Command { kRq1 = 0x11, kDt1 = 0x12 };

struct Dt1 {
  int model;
  int64_t address;
  Bytes data;
  bool checksumCorrect;
};
struct Rq1 {
  int model;
  int64_t address;
  int64_t size;
  bool checksumCorrect;
};
// A DT1 or RQ1 that lacks some of its fields.
struct CutShort {
  int model;
  Command command;
};

enum class GmSystem { kGm1On = 1, kOff = 2, kGm2On = 3 };
struct IdentityRequest {};
struct ScaleTuning {
  uint16_t channels;  // Bit 0 is the first.
  Bytes cents;
};
struct MasterControl {
  enum class Kind { kVolume = 1, kFineTuning = 3, kCoarseTuning = 4 } kind;
  uint8_t lsb;
  uint8_t msb;
};
struct GlobalParameters {
  enum class Effect { kReverb = 1, kChorus = 2 } effect;
  Bytes pairs;
};
// Settings of a controller of one channel, which is not yet known to exist.
struct ChannelSettings {
  enum class Kind { kPressureDestination, kControllerDestination, kKeyBasedControl } kind;
  uint8_t channel;
  uint8_t subject;  // The controller or the key.
  Bytes pairs;
};

// Its spans point into the message, and hold only data bytes.
struct Framed {
  uint8_t deviceId = 0;
  std::variant<Unhandled, Dt1, Rq1, CutShort, GmSystem, IdentityRequest, ScaleTuning, MasterControl, GlobalParameters,
               ChannelSettings>
      content;
};

Framed Frame(Bytes message);

SysExRecord BuildDt1(int model, uint8_t deviceId, int64_t address, Bytes data);

}  // namespace qvl::sysex
