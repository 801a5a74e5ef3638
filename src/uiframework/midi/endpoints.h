// The "midiIn" and "midiOut" elements of the definitions, which tie an instance's structs to MIDI ports. Which port an
// endpoint uses is up to CZelMidiSetup. Call with the UI lock held.
#pragma once

#include <deque>

#include "general/midi_device.h"
#include "uiframework/buffers/module_context.h"
#include "uiframework/definitions/element_definition.h"

namespace qvl {

class CZelMidiRequester;
struct CZelMidiSet;

// What an input and an output share: the unit's model and device ID, the length of its addresses, and the structs that
// travel through the endpoint.
class CZelMidi {
 public:
  CZelMidi() = default;
  CZelMidi(const CZelMidi&) = delete;
  CZelMidi& operator=(const CZelMidi&) = delete;

  // Takes the attributes that it knows out of the list. This and Bind() log why they fail.
  bool ReadDefinition(CZelAttributes& attributes);

  const std::string& GetName() const { return name_; }
  const ML::Bytes& GetModelId() const { return modelId_; }
  int GetAddressSize() const { return addressSize_; }
  uint8_t GetDeviceId() const { return deviceId_; }
  void SetDeviceId(uint8_t id) { deviceId_ = id; }

  bool HasRoot(const CZelRootStruct& root) const { return std::ranges::count(roots_, &root) != 0; }

 protected:
  bool FindStructs(const CZelModuleContext& context);

  std::vector<CZelRootStruct*> roots_;
  CZelMidiStruct* midiStruct_ = nullptr;

 private:
  // Returns the message for a text that is wrong, without the name in front.
  std::string ReadAttribute(const CZelAttribute& attribute, bool& known);

  std::string name_;
  uint8_t deviceId_ = 0x10;
  ML::Bytes modelId_;
  int32_t addressSize_ = 4;
  std::vector<std::string> rootNames_;
  std::string midiStructName_;
};

// Sends its root structs' bytes as DT1 messages, and its MIDI struct's events as channel messages.
class CZelMidiOut final : public CZelMidi, public IZelMidiOutput {
 public:
  // Makes this the output of its structs.
  bool Bind(const CZelModuleContext& context);

  ML::COutDevice* GetDevice() const { return device_.get(); }
  void SetDevice(std::shared_ptr<ML::COutDevice> device) { device_ = std::move(device); }

  // Without a device these do nothing.
  void Send(ML::ByteSpan bytes);
  void SendDt1(int32_t address, ML::ByteSpan data) override { Send(MakeDt1(address, data)); }
  void SendRq1(int32_t address, int32_t size) override { Send(MakeRq1(address, size)); }
  void SendChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) override;

  ML::Bytes MakeDt1(int32_t address, ML::ByteSpan data) const { return Make(ML::kDt1Command, address, data); }
  ML::Bytes MakeRq1(int32_t address, int32_t size) const;

 private:
  ML::Bytes Make(uint8_t command, int32_t address, ML::ByteSpan data) const;

  std::shared_ptr<ML::COutDevice> device_;
};

// Writes channel messages into its MIDI struct and DT1 messages into its root structs. What it accepts also goes to the
// waiting requester and to the linked output.
class CZelMidiIn final : public CZelMidi, public ML::IMessageHandler {
 public:
  ~CZelMidiIn() { SetDevice(nullptr); }

  bool ReadDefinition(CZelAttributes& attributes);
  bool Bind(const CZelModuleContext& context, CZelMidiSet& set);

  ML::CInDevice* GetDevice() const { return device_.get(); }
  void SetDevice(std::shared_ptr<ML::CInDevice> device);

  CZelMidiRequester* GetRequester() const { return requester_; }
  void SetRequester(CZelMidiRequester* requester) { requester_ = requester; }

  bool OnBytes(ML::ByteSpan bytes) override;

 private:
  bool ReceiveShort(const ML::CShortMessage& message);
  bool ReceiveMorvel(ML::ByteSpan bytes);
  bool ReceiveUniversal(ML::ByteSpan bytes);

  std::string outputName_;
  CZelMidiOut* linkedOutput_ = nullptr;
  CZelMidiRequester* requester_ = nullptr;
  std::shared_ptr<ML::CInDevice> device_;
};

// The endpoints of one instance, in the order of the definitions.
struct CZelMidiSet {
  bool Create(const CZelDefinitions& definitions, const CZelModuleContext& context);

  // Lets go of the devices, which close unless another instance uses them.
  void Unlink();

  std::deque<CZelMidiIn> inputs;
  std::deque<CZelMidiOut> outputs;
  bool applied = false;  // The stored or chosen ports are linked.
};

// The first of that name, or null.
template <typename Endpoint>
Endpoint* FindEndpoint(std::deque<Endpoint>& endpoints, const std::string& name) {
  const auto found = std::ranges::find(endpoints, name, &Endpoint::GetName);
  return found == endpoints.end() ? nullptr : &*found;
}

}  // namespace qvl
