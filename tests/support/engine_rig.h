// A started engine with a recorder on its parameter hub and on its MIDI output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/domain.h"
#include "engine/params/block_edit.h"
#include "tables/address_map.h"
#include "tables/param_numbers.h"

namespace qvl::test {

using MidiBytes = std::vector<uint8_t>;

class EngineRig : private CPRMHClient, private IMidiOutDevice {
 public:
  static constexpr uint8_t kDevice = 0x10;

  explicit EngineRig(WaveRomImages images = {}) : engine(CWaveGen::Create(images)) {
    engine->Start();
    context().hub.AttachParamHubClient(*this);
    context().midiOut.SetDevice(this);
  }
  ~EngineRig() { engine.reset(); }

  EditContext& context() { return engine->domain().context(); }
  const ParameterMemory& memory() { return engine->domain().memory(); }
  Parts& parts() { return engine->domain().parts(); }

  void RenderBlocks(int count) {
    float left[kEngineBlockSamples], right[kEngineBlockSamples];
    float* const outputs[] = {left, right};
    for (int i = 0; i < count; ++i) engine->Render(outputs, kEngineBlockSamples);
  }

  // Renders until the engine has dealt with everything sent so far, however many blocks its effects wait for.
  void Settle() {
    settled_ = false;
    Feed({kSentinel});
    for (int block = 0; block < 20000 && !settled_; ++block) RenderBlocks(1);
    ASSERT_TRUE(settled_);
  }

  void Feed(const MidiBytes& bytes) {
    for (const uint8_t byte : bytes) engine->domain().FeedMidiInByte(byte);
  }
  void Send(const MidiBytes& bytes) {
    Feed(bytes);
    Settle();
  }

  // The maker's message around an address and what follows it.
  static MidiBytes Exclusive(const MidiBytes& header, const MidiBytes& address, const MidiBytes& rest) {
    MidiBytes message = {0xF0, 0x41, kDevice};
    int sum = 0;
    for (const uint8_t byte : header) message.push_back(byte);
    for (const MidiBytes* bytes : {&address, &rest}) {
      for (const uint8_t byte : *bytes) {
        message.push_back(byte);
        sum += byte;
      }
    }
    message.push_back(-sum & 0x7F);
    message.push_back(0xF7);
    return message;
  }
  static MidiBytes Dt1(const MidiBytes& address, const MidiBytes& data) {
    return Exclusive({0, 0x6B, 0x12}, address, data);
  }
  static MidiBytes Rq1(const MidiBytes& address, const MidiBytes& size) {
    return Exclusive({0, 0x6B, 0x11}, address, size);
  }
  static MidiBytes HbDt1(const MidiBytes& address, const MidiBytes& data) {
    return Exclusive({0x42, 0x12}, address, data);
  }

  void SetSoundMode(uint8_t mode) { Send(Dt1({1, 0, 0, 0}, {mode})); }

  // Queues a write as the editor does, by the parameter's automation name and in wire units.
  void Write(const std::string& name, int wireValue, int subIndex = 0) {
    const auto* record = std::ranges::find_if(AutomationParameterTable, [&](const AutomationParameterRecord& row) {
      return row.subIndex == subIndex && name == row.name;
    });
    ASSERT_NE(record, std::end(AutomationParameterTable)) << name;
    engine->SetParameterByAddress(ParameterAddressIndexMap[record - AutomationParameterTable], wireValue);
  }

  void ClearLogs() {
    words.clear();
    paramEvents.clear();
    modeEvents.clear();
    sent.clear();
  }

  std::unique_ptr<CWaveGen> engine;
  std::vector<MdwWord> words;  // Those without a payload.
  std::vector<ParamEvent> paramEvents;
  std::vector<ModeEvent> modeEvents;
  std::vector<MidiBytes> sent;  // A new entry starts at every status but the end of system exclusive.

 private:
  static constexpr uint8_t kSentinel = 0xF6;  // A tune request, which no task takes.

  void Accept(const MdwMessage& message) override {
    if (message.word.status == kSentinel) {
      settled_ = true;
    } else if (message.word.status == status::kParamEvent) {
      paramEvents.push_back(message.paramEvent());
    } else if (message.word.status == status::kModeEvent) {
      modeEvents.push_back(message.modeEvent());
    } else if (!message.word.HasPayload()) {
      words.push_back(message.word);
    }
  }

  void SendByte(uint8_t byte) override {
    if (sent.empty() || (byte >= 0x80 && byte != status::kSysExEnd)) sent.emplace_back();
    sent.back().push_back(byte);
  }

  bool settled_ = false;
};

// The name of a block whose first parameters are its twelve characters.
inline std::string NameOf(const ParamBlockRef& block) {
  std::string name;
  for (int i = 0; i < 12; ++i) name += static_cast<char>(block[block.kind().first + i]);
  return name;
}

}  // namespace qvl::test
