/*
 * Carries out framed system-exclusive messages. Receive has the message framed, reports damage,
 * checks the device ID and lets std::visit pick the Handle overload for the content. Parameter
 * changes go out through edits, data requests to the request executor, and settings of a channel
 * to the parts that listen on it. The framed content points into the caller's message, which must
 * stay alive until Receive returns.
 */
#include "engine/sysex/exchange_receiver.h"

#include <algorithm>
#include <cstdlib>

#include "engine/params/block_edit.h"
#include "engine/params/hb_edit.h"
#include "engine/sysex/data_set.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

// The models whose damaged messages are reported.
constexpr int kDt1ChecksumModels[] = {sysex::kHbModel, 0x5D, 0x110, 0x14A, sysex::kOwnModel};
// Unlike the DT1 list this one lacks 0x5D, so a wrong checksum in a request of that model goes
// unreported.
constexpr int kRq1ChecksumModels[] = {sysex::kHbModel, 0x110, 0x14A, sysex::kOwnModel};
constexpr int kShortDt1Models[] = {sysex::kHbModel, 0x110, 0x14A, sysex::kOwnModel};
constexpr int kShortRq1Models[] = {0x110, sysex::kOwnModel};

// The family (our model ID), the member, and the revision 1.0.5.0.
constexpr uint8_t kIdentity[] = {0x6B, 0x01, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00};

}  // namespace

void CPrmExcRx::Receive(sysex::Bytes message) {
  const sysex::Framed framed = sysex::Frame(message);
  ReportDamage(framed);
  // Comes after the report, which is made for foreign device IDs too. Malformed messages carry ID
  // 0 and Unhandled content, for which Handle does nothing.
  if (!context_.switches.IsOwnDeviceId(framed.deviceId)) return;
  std::visit([this](const auto& content) { Handle(content); }, framed.content);
}

// Whichever device the message was meant for.
void CPrmExcRx::ReportDamage(const sysex::Framed& framed) const {
  const auto report = [this](std::span<const int> models, int model, ExchangeError error) {
    if (std::ranges::count(models, model)) context_.hub.PostExchangeError(error);
  };
  if (const auto* dt1 = std::get_if<sysex::Dt1>(&framed.content)) {
    if (!dt1->checksumCorrect) report(kDt1ChecksumModels, dt1->model, ExchangeError::kChecksum);
  } else if (const auto* rq1 = std::get_if<sysex::Rq1>(&framed.content)) {
    if (!rq1->checksumCorrect) report(kRq1ChecksumModels, rq1->model, ExchangeError::kChecksum);
  } else if (const auto* cut = std::get_if<sysex::CutShort>(&framed.content)) {
    using Models = std::span<const int>;
    // The two lists differ in length, so both are turned into spans to give the conditional one
    // type.
    report(cut->command == sysex::Command::kDt1 ? Models(kShortDt1Models) : Models(kShortRq1Models), cut->model,
           ExchangeError::kMalformed);
  }
}

void CPrmExcRx::Handle(const sysex::Dt1& message) {
  // Both models handled here have addresses of at most four 7-bit bytes, so 28 bits fit. The
  // five-byte addresses of model 0x124 would not, but that model is ignored.
  const auto address = static_cast<int32_t>(message.address);
  if (message.model == sysex::kOwnModel) ReceiveDt1(context_, address, message.data);
  if (message.model == sysex::kHbModel) ReceiveHbDt1(context_, address, message.data);
}

void CPrmExcRx::Handle(const sysex::Rq1& message) {
  // Requests of the HB model get no answer.
  if (message.model != sysex::kOwnModel) return;
  requests_.SubmitRequest(static_cast<int32_t>(message.address), static_cast<int32_t>(message.size));
}

// The two GM modes each depend on their own receive switch. GM off needs none and leads to
// performance mode.
void CPrmExcRx::Handle(sysex::GmSystem message) {
  const auto enter = [this](int mode) { EditParam(context_, {&kSoundModeBlock}, QORTP_SND_MODE, mode); };
  if (message == sysex::GmSystem::kGm1On && context_.switches.rxGm1SystemOn) enter(sound_mode::kGm1);
  if (message == sysex::GmSystem::kGm2On && context_.switches.rxGm2SystemOn) enter(sound_mode::kGm2);
  if (message == sysex::GmSystem::kOff) enter(sound_mode::kPerformance);
}

void CPrmExcRx::Handle(sysex::IdentityRequest) {
  constexpr uint8_t kGeneralInformation = 0x06, kIdentityReply = 0x02;
  SysExRecord reply;
  // The reply carries this device's own ID, not the one in the request.
  for (const uint8_t byte : {status::kSysExStart, sysex::kUniversalNonRealtime, context_.switches.deviceId,
                             kGeneralInformation, kIdentityReply, sysex::kMakerId}) {
    reply.Append(byte);
  }
  for (const uint8_t byte : kIdentity) reply.Append(byte);
  reply.Append(status::kSysExEnd);
  context_.midiOut.WriteMidiOut(reply);
}

void CPrmExcRx::Handle(const sysex::ScaleTuning& message) {
  for (int channel = 0; channel < kMidiChannelCount; ++channel) {
    // One bit for each channel: a mask of 5 selects channels 0 and 2. The shift binds tighter than
    // the `&`.
    if (!(message.channels >> channel & 1)) continue;
    handlers_.ForEachPartOn(channel, [&](CPrmPartInfo& part) { part.ScaleTuning(message.cents); });
  }
}

void CPrmExcRx::Handle(const sysex::MasterControl& message) {
  constexpr int kCentre = 64;
  constexpr int kWidestKeyShift = 24;
  const auto set = [this](int param, int value) { EditParam(context_, {&kSystemCommonBlock}, param, value); };
  switch (message.kind) {
    // The low byte of the volume is ignored.
    case sysex::MasterControl::Kind::kVolume: set(QORC_LEVEL, message.msb); break;
    // The 14-bit value is scaled from 0..16383 to -1000..999. The centre 8192 gives 0, and a high
    // byte of 80 with a low byte of 0 gives 10240 * 1000 / 8192 - 1000 = 250, or 25 cents.
    case sysex::MasterControl::Kind::kFineTuning:  // To tenths of a cent.
      set(QORC_TUNE, (message.msb << 7 | message.lsb) * 1000 / 8192 - 1000);
      break;
    case sysex::MasterControl::Kind::kCoarseTuning:
      // High bytes 40 to 88 are accepted as -24 to 24 semitones; 76 gives 12. A value outside is
      // ignored, not clamped.
      if (std::abs(message.msb - kCentre) <= kWidestKeyShift) set(QORC_KEY_SHIFT, message.msb - kCentre);
      break;
  }
}

void CPrmExcRx::Handle(const sysex::GlobalParameters& message) {
  HbSystemEdit edit(context_);
  // Each pair is a parameter number and its value. A single byte left at the end is dropped.
  for (sysex::Bytes pairs = message.pairs; pairs.size() >= 2; pairs = pairs.subspan(2)) {
    if (message.effect == sysex::GlobalParameters::Effect::kReverb) {
      edit.SetReverbParameter(pairs[0], pairs[1]);
    } else {
      edit.SetChorusParameter(pairs[0], pairs[1]);
    }
  }
  // The pairs are committed together, once.
  edit.Commit();
}

// No part listens on a channel above 15.
void CPrmExcRx::Handle(const sysex::ChannelSettings& message) {
  // The channel comes unchecked from the message. `subject` is passed on for two of the kinds; for
  // pressure it has no meaning and framing sets it to 0.
  handlers_.ForEachPartOn(message.channel, [&](CPrmPartInfo& part) {
    switch (message.kind) {
      case sysex::ChannelSettings::Kind::kPressureDestination: return part.PressureDestination(message.pairs);
      case sysex::ChannelSettings::Kind::kControllerDestination:
        return part.ControllerDestination(message.pairs, message.subject);
      case sysex::ChannelSettings::Kind::kKeyBasedControl: return part.KeyBasedControl(message.pairs, message.subject);
    }
  });
}

}  // namespace qvl
