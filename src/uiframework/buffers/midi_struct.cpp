#include "uiframework/buffers/midi_struct.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "uiframework/buffers/module_context.h"

namespace qvl {
namespace {

using Definition = std::shared_ptr<const CZelValueDefinition>;

enum Status : uint8_t { kNoteOff = 0x80, kNoteOn = 0x90, kControlChange = 0xB0, kSystem = 0xF0 };
constexpr int kControllerCount = 128;
constexpr int kPairCount = 32;  // Controller k is the upper half of a pair, and k + 32 the lower.

Definition Define(std::string name, const CZelValueType& type, int32_t min, int32_t max) {
  return std::make_shared<CZelValueDefinition>(CZelValueDefinition{std::move(name), {-1, -1}, &type, min, max, 0});
}

// One set serves all channels.
struct Definitions {
  Definitions() {
    for (int k = 0; k < kControllerCount; ++k)
      cc.push_back(Define(GT::FormatString("cc[%d]", k), *FindValueType("int1x7"), 0, 127));
    for (int k = 0; k < kPairCount; ++k)
      cc2.push_back(Define(GT::FormatString("cc2[%d]", k), *FindValueType("int2x7"), 0, 16383));
  }

  Definition note = Define("note", GetCustomValueType(), -127, 127);
  Definition received = Define("received", *FindValueType("int1x7"), 0, 1);
  std::vector<Definition> cc, cc2;
};

// By itself, the "received" value.
class ChannelValue : public CZelValue {
 public:
  ChannelValue(const Definition& definition, CZelMidiStruct& owner, uint8_t channel)
      : CZelValue(definition), channel_(channel) {
    parent_ = &owner;
  }

  std::string GetPath() const override {
    return parent_->GetName() + ".ch[" + std::to_string(channel_) + "]." + GetName();
  }
  bool Transmit() override { return true; }

 protected:
  bool Send(Status status, int data1, int data2) const {
    IZelMidiOutput* output = GetRoot().GetMidiOutput();
    if (output) output->SendChannelMessage(status | channel_, data1 & 0x7F, data2 & 0x7F);
    return output != nullptr;
  }

 private:
  uint8_t channel_;
};

class NoteValue final : public ChannelValue {
 public:
  using ChannelValue::ChannelValue;

  void SetData(const CZelNoteEvent* event) override {
    if (event) return Queue(*event);
    for (int note = 0; note < CZelMidiStruct::kNoteCount; ++note) {
      if (velocities[note] > 0) Queue({note, 0});
    }
  }

  std::span<const int32_t> GetData() const override { return velocities; }
  std::span<const CZelNoteEvent> GetEvents() const override { return queue_; }

  bool Transmit() override {
    for (const auto [note, velocity] : std::exchange(queue_, {}))
      Send(velocity > 0 ? kNoteOn : kNoteOff, note, std::abs(velocity));
    return true;
  }

  void ClearChangeState() override {
    ChannelValue::ClearChangeState();
    queue_.clear();
  }

  std::array<int32_t, CZelMidiStruct::kNoteCount> velocities{};

 private:
  void Queue(CZelNoteEvent event) {
    if (event.note < 0 || event.note >= CZelMidiStruct::kNoteCount) return;
    queue_.push_back(event);
    velocities[event.note] = event.velocity;
  }

  std::vector<CZelNoteEvent> queue_;
};

class ControllerValue final : public ChannelValue {
 public:
  ControllerValue(const ChannelValue& base, int controller) : ChannelValue(base), controller_(controller) {}

  int32_t GetNumber() const override { return number_; }
  void SetNumber(int32_t number) override { number_ = static_cast<uint8_t>(number); }
  bool Transmit() override { return Send(kControlChange, controller_, number_); }

 private:
  int controller_;
  uint8_t number_ = 0;
};

class ControllerPairValue final : public ChannelValue {
 public:
  ControllerPairValue(const ChannelValue& base, ControllerValue& upper, ControllerValue& lower)
      : ChannelValue(base), upper_(&upper), lower_(&lower) {}

  int32_t GetNumber() const override { return upper_->GetNumber() * 128 + lower_->GetNumber(); }
  void SetNumber(int32_t number) override {
    upper_->SetNumber(number >> 7 & 0x7F);
    lower_->SetNumber(number & 0x7F);
  }
  bool Transmit() override { return upper_->Transmit() && lower_->Transmit(); }

 private:
  ControllerValue* upper_;
  ControllerValue* lower_;
};

}  // namespace

struct CZelMidiStruct::Channel {
  Channel(const Definitions& definitions, CZelMidiStruct& owner, uint8_t number)
      : note(definitions.note, owner, number), received(definitions.received, owner, number) {
    for (int k = 0; k < kControllerCount; ++k) cc.emplace_back(ChannelValue(definitions.cc[k], owner, number), k);
    for (int k = 0; k < kPairCount; ++k)
      cc2.emplace_back(ChannelValue(definitions.cc2[k], owner, number), cc[k], cc[k + kPairCount]);
  }

  NoteValue note;
  ChannelValue received;
  std::vector<ControllerValue> cc;
  std::vector<ControllerPairValue> cc2;
};

CZelMidiStruct::CZelMidiStruct(CZelModuleContext& context, const CZelStruct& head) : CZelRootStruct(context, head) {
  const Definitions definitions;
  for (uint8_t number = 0; number < kChannelCount; ++number)
    channels_.push_back(std::make_unique<Channel>(definitions, *this, number));
}

CZelMidiStruct::~CZelMidiStruct() = default;

std::vector<CZelValue*> CZelMidiStruct::GetChannelValues() const {
  std::vector<CZelValue*> values;
  for (const auto& channel : channels_) {
    values.push_back(&channel->note);
    for (CZelValue& value : channel->cc) values.push_back(&value);
    for (CZelValue& value : channel->cc2) values.push_back(&value);
    values.push_back(&channel->received);
  }
  return values;
}

bool CZelMidiStruct::ReceiveChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  if (status < kNoteOff || status >= kSystem) return false;
  Channel& channel = *channels_[status & 0x0F];
  const int kind = data1 < 0x80 ? status & 0xF0 : 0;
  std::vector<CZelValue*> changed;
  const auto setController = [&](int controller, int number) {
    channel.cc[controller].SetNumber(number);
    changed.push_back(&channel.cc[controller]);
  };
  if (kind == kNoteOn || kind == kNoteOff) {
    channel.note.velocities[data1] = kind == kNoteOn ? data2 : -data2;
    changed.push_back(&channel.note);
  } else if (kind == kControlChange) {
    setController(data1, data2);
    if (data1 < kPairCount) setController(data1 + kPairCount, 0);
    if (data1 < 2 * kPairCount) changed.push_back(&channel.cc2[data1 % kPairCount]);
  }
  changed.push_back(&channel.received);
  GetContext().OnReceived(changed);
  return true;
}

}  // namespace qvl
