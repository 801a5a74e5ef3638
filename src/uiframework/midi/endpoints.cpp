/*
 * Turns endpoint definitions into MIDI inputs and outputs and carries messages between them and
 * the structs. Create() reads all endpoints first and binds them to structs and to each other
 * afterwards. Incoming bytes enter at OnBytes(), are sorted by kind, checked and written to the
 * structs, and then reach the requester or the linked output. Outgoing data is packed by Make()
 * and leaves through Send().
 */
#include "uiframework/midi/endpoints.h"

#include "general/numbers.h"
#include "uiframework/midi/requester.h"

namespace qvl {
namespace {

constexpr uint8_t kFirstRealTime = 0xF8;
constexpr uint8_t kUniversal = 0x7E;
constexpr uint8_t kUniversalRealTime = 0x7F;

// Each definition is copied, because reading removes the attributes it knows and whatever remains
// is reported as unknown and fails. Endpoints are built in place in a deque, which keeps their
// addresses valid while more are appended; structs and inputs hold pointers to them.
template <typename Endpoint>
bool ReadEndpoints(const std::vector<CZelElementDefinition>& definitions, std::deque<Endpoint>& endpoints,
                   const char* failure) {
  for (CZelElementDefinition definition : definitions) {
    Endpoint& endpoint = endpoints.emplace_back();
    if (!endpoint.ReadDefinition(definition.attributes)) return LogFailure(failure, endpoint.GetName());
    if (ReportUnknownTags(definition.attributes, "Midi " + endpoint.GetName() + " unknown tags. : ")) return false;
  }
  return true;
}

}  // namespace

bool CZelMidi::ReadDefinition(CZelAttributes& attributes) {
  for (auto attribute = attributes.begin(); attribute != attributes.end();) {
    bool known = true;
    const std::string error = ReadAttribute(*attribute, known);
    // The name appears in the message only if its attribute stood before the faulty one.
    if (!error.empty()) return LogFailure("MIDI %s\n", name_ + ' ' + error);
    // Unknown attributes stay in the list for the caller: CZelMidiIn takes its own from it, and
    // ReadEndpoints() rejects the rest.
    attribute = known ? attributes.erase(attribute) : attribute + 1;
  }
  return true;
}

std::string CZelMidi::ReadAttribute(const CZelAttribute& attribute, bool& known) {
  const auto& [tag, text] = attribute;
  std::string invalid = tag + " is invalid. : " + text;
  ML::Bytes bytes;
  if (tag == "name") {
    name_ = text;
  } else if (tag == "modelID") {
    if (!GT::ParseHexBytes(text, bytes)) return invalid;
    modelId_ = bytes;
  } else if (tag == "deviceID") {
    if (!GT::ParseHexBytes(text, bytes)) return invalid;
    if (bytes.size() != 1) return "deviceID size must be 1.";
    deviceId_ = bytes[0];
  } else if (tag == "addressSize") {
    if (!GT::ScanInt(text, addressSize_)) return invalid;
    if (addressSize_ < 1 || addressSize_ > 4) return "addressSize must be 1 through 4.";
  } else if (tag == "rootStructRef" || tag == "rootStruct") {
    // Either tag may occur several times, and each adds a root. The names are resolved later, in
    // FindStructs().
    rootNames_.push_back(text);
  } else if (tag == "midiStructRef") {
    midiStructName_ = text;
  } else {
    known = false;
  }
  return {};
}

bool CZelMidi::FindStructs(const CZelModuleContext& context) {
  for (const std::string& name : rootNames_) {
    // The cast gives null both for a name that is not found and for a struct that is no root, so
    // either case fails.
    auto* root = dynamic_cast<CZelRootStruct*>(context.FindStruct(name));
    if (!root) return LogFailure("Unable to convert root struct name %s to struct.\n", name);
    roots_.push_back(root);
  }
  if (midiStructName_.empty()) return true;
  midiStruct_ = dynamic_cast<CZelMidiStruct*>(context.FindStruct(midiStructName_));
  return midiStruct_ || LogFailure("Unable to convert MIDI struct name %s to struct.\n", midiStructName_);
}

// A root can have one output only. A second output that claims it fails, and so does one output
// that names the same root twice.
bool CZelMidiOut::Bind(const CZelModuleContext& context) {
  if (!FindStructs(context)) return false;
  for (CZelRootStruct* root : roots_) {
    if (root->GetMidiOutput())
      return LogFailure("Unable to associate root struct %s to plural MIDI outputs.\n", root->GetName());
    root->SetMidiOutput(this);
  }
  if (midiStruct_) midiStruct_->SetMidiOutput(this);
  return true;
}

void CZelMidiOut::Send(ML::ByteSpan bytes) {
  if (device_) device_->Send(bytes);
}

void CZelMidiOut::SendChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  Send(ML::CShortMessage(status, data1, data2).GetBytes());
}

ML::Bytes CZelMidiOut::MakeRq1(int32_t address, int32_t size) const {
  // The size travels as the data of the message, packed to as many bytes as an address.
  return Make(ML::kRq1Command, address, PackAddress(size, GetAddressSize()));
}

ML::Bytes CZelMidiOut::Make(uint8_t command, int32_t address, ML::ByteSpan data) const {
  ML::CMorvelMessage message{.deviceId = GetDeviceId(),
                             .command = {command},
                             .address = PackAddress(address, GetAddressSize()),
                             .data = {data.begin(), data.end()}};
  if (!GetModelId().empty()) message.modelId = GetModelId();
  // This must follow the other fields, since the checksum is calculated from them.
  message.UpdateChecksum();
  return message.GetBytes();
}

// The base class leaves midiOutRef in the list. It has to be removed here, or ReadEndpoints()
// would report it as unknown.
bool CZelMidiIn::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelMidi::ReadDefinition(attributes)) return false;
  std::erase_if(attributes, [this](const CZelAttribute& attribute) {
    if (attribute.tag == "midiOutRef") outputName_ = attribute.text;
    return attribute.tag == "midiOutRef";
  });
  return true;
}

bool CZelMidiIn::Bind(const CZelModuleContext& context, CZelMidiSet& set) {
  if (!FindStructs(context)) return false;
  if (outputName_.empty()) return true;
  linkedOutput_ = FindEndpoint(set.outputs, outputName_);
  return linkedOutput_ || LogFailure("Unable to convert MIDI output name %s to MIDI output.\n", outputName_);
}

// The input leaves the old device before letting go of it, since the assignment may destroy that
// device. Null just disconnects, as the destructor and Unlink() do.
void CZelMidiIn::SetDevice(std::shared_ptr<ML::CInDevice> device) {
  if (device_) device_->RemoveReceiver(*this);
  device_ = std::move(device);
  if (device_) device_->AddReceiver(*this);
}

bool CZelMidiIn::OnBytes(ML::ByteSpan bytes) {
  bool accepted = false;
  switch (ML::CMessage::Classify(bytes)) {
    case ML::MessageKind::kShort: accepted = ReceiveShort(ML::CShortMessage(bytes)); break;
    case ML::MessageKind::kMorvel: accepted = ReceiveMorvel(bytes); break;
    case ML::MessageKind::kLong: accepted = ReceiveUniversal(bytes); break;
    case ML::MessageKind::kBroken: break;
  }
  // The accepted bytes are passed on unchanged, so the result of the three receive methods also
  // decides what the linked output sends.
  if (accepted && linkedOutput_) linkedOutput_->Send(bytes);
  return accepted;
}

bool CZelMidiIn::ReceiveShort(const ML::CShortMessage& message) {
  const uint8_t status = message.GetStatus();
  if (midiStruct_ && midiStruct_->ReceiveChannelMessage(status, message.GetData1(), message.GetData2()))
    midiStruct_->GetContext().ShowChanges();
  // Real-time messages are offered to the MIDI struct but not accepted: a clock, 0xF8, is not
  // passed on, while a note-on, 0x90, is.
  return status < kFirstRealTime;
}

// The ID of all devices is no match here.
bool CZelMidiIn::ReceiveMorvel(ML::ByteSpan bytes) {
  ML::CMorvelMessage message;
  // The message must parse with this endpoint's address size, carry its model and device ID, be a
  // DT1 and have a matching checksum. Otherwise no struct is touched.
  if (!message.Parse(bytes, GetAddressSize()) || message.modelId != GetModelId() || message.deviceId != GetDeviceId() ||
      !message.HasCommand(ML::kDt1Command) || message.checksum != message.CalcChecksum()) {
    return false;
  }
  // Each root is offered the data before the requester hears of it, so a caller whose request is
  // answered finds the structs already updated. The message counts as accepted even if no root
  // took it.
  for (CZelRootStruct* root : roots_) {
    if (root->ReceiveDt1(UnpackAddress(message.address), message.data)) root->GetContext().ShowChanges();
  }
  if (requester_) requester_->MatchDt1(message);
  return true;
}

bool CZelMidiIn::ReceiveUniversal(ML::ByteSpan bytes) {
  ML::CLongMessage message;
  if (!message.Assign(bytes)) return false;
  const uint8_t id = message.GetManufacturerId();
  // Counted from the leading F0, byte 3 is the first sub-ID and byte 4 the second. F0 7E 10 06 01
  // F7 asks for an identity and is refused, whereas a reply with 06 02 goes on to the requester.
  const bool identityRequest = id == kUniversal && message.GetByte(3) == 6 && message.GetByte(4) == 1;
  if (identityRequest || (id != kUniversal && id != kUniversalRealTime)) return false;
  if (requester_) requester_->MatchReply(message);
  return true;
}

bool CZelMidiSet::Create(const CZelDefinitions& definitions, const CZelModuleContext& context) {
  // Outputs must be read before the inputs are bound, because Bind() looks up the linked output by
  // name.
  if (!ReadEndpoints(definitions.midiInputs, inputs, "Unable to convert element definitions %s to MIDI input.\n") ||
      !ReadEndpoints(definitions.midiOutputs, outputs, "Unable to convert element definitions %s to MIDI output.\n")) {
    return false;
  }
  for (CZelMidiIn& input : inputs) {
    if (!input.Bind(context, *this)) return LogFailure("Unable to create MIDI input %s.\n", input.GetName());
  }
  for (CZelMidiOut& output : outputs) {
    if (!output.Bind(context)) return LogFailure("Unable to create MIDI output %s.\n", output.GetName());
  }
  return true;
}

void CZelMidiSet::Unlink() {
  for (CZelMidiIn& input : inputs) input.SetDevice(nullptr);
  for (CZelMidiOut& output : outputs) output.SetDevice(nullptr);
  // With this cleared, the next CZelMidiConnection loads the ports again.
  applied = false;
}

}  // namespace qvl
