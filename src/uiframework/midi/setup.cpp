/*
 * Links endpoints to MIDI ports and keeps the choice in the profile. Endpoints on the same port
 * share one device, found through maps of weak pointers, so a device lives as long as some
 * endpoint holds it. LoadConnections() restores the stored ports and may once look for a preferred
 * one. CZelMidiConnection wraps this for a limited time and undoes only what it linked itself.
 */
#include "uiframework/midi/setup.h"

#include "general/profile.h"

namespace qvl {
namespace {

constexpr std::string_view kDisabled = " (disabled)";
constexpr char kDeviceWord[] = "Device";
constexpr char kDeviceIdWord[] = "MorvelMessageDeviceId";

// For example, the word "InDevice" with index 0 gives "MIDIConnection/MIDIInDevice0".
std::string Key(const std::string& word, size_t index) { return "MIDIConnection/MIDI" + word + std::to_string(index); }

template <typename Device>
std::shared_ptr<Device> GetDevice(std::map<std::string, std::weak_ptr<Device>>& devices, std::string port) {
  if (port == CZelMidiSetup::kNoPort) return nullptr;
  // Names from ListPorts() can carry the suffix, so "Port A (disabled)" has to find the same
  // device as "Port A".
  if (port.ends_with(kDisabled)) port.resize(port.size() - kDisabled.size());
  std::shared_ptr<Device> device = devices[port].lock();
  // The map holds only a weak pointer. The caller must keep the returned one, or the new device is
  // destroyed at once.
  if (!device) devices[port] = device = std::make_shared<Device>(port);
  return device;
}

std::string ShownName(const auto* device) {
  if (!device) return CZelMidiSetup::kNoPort;
  return device->IsOpen() ? device->GetName() : device->GetName() + std::string(kDisabled);
}

// The current port stays selectable even when the system no longer lists it or it is shown as
// disabled. For an endpoint without a port, own is kNoPort, which is already there and not added
// twice.
std::vector<std::string> WithOwnPort(std::vector<std::string> names, const std::string& own) {
  names.emplace_back(CZelMidiSetup::kNoPort);
  if (std::ranges::count(names, own) == 0) names.push_back(own);
  return names;
}

void Save(const auto& endpoints, const std::string& word) {
  const GT::CIniProfile& profile = GT::GetIniProfile();
  for (size_t i = 0; i < endpoints.size(); ++i) {
    const auto* device = endpoints[i].GetDevice();
    profile.WriteString(Key(word, i), endpoints[i].GetName());
    profile.WriteString(Key(word + kDeviceWord, i), device ? device->GetName() : CZelMidiSetup::kNoPort);
    profile.WriteInt(Key(word + kDeviceIdWord, i), endpoints[i].GetDeviceId());
  }
}

bool ReopenAll(const auto& endpoints) {
  bool open = true;
  // Unlike &&, the &= evaluates its right side each time, so one failure does not keep later
  // devices from being reopened. An endpoint without a device counts as open.
  for (const auto& endpoint : endpoints) open &= !endpoint.GetDevice() || endpoint.GetDevice()->Reopen();
  return open;
}

}  // namespace

CZelMidiSetup& CZelMidiSetup::Instance() {
  static CZelMidiSetup setup;
  return setup;
}

template <typename Endpoint>
void CZelMidiSetup::Load(std::deque<Endpoint>& endpoints, const std::string& word) {
  const GT::CIniProfile& profile = GT::GetIniProfile();
  for (size_t i = 0; i < endpoints.size(); ++i) {
    // Entries are matched by the stored name, not by position: if entry 0 says "B", it applies to
    // B even when B is now second. An entry whose name no endpoint has is skipped.
    Endpoint* named = FindEndpoint(endpoints, profile.ReadString(Key(word, i), endpoints[i].GetName()));
    if (!named) continue;
    // The mask keeps the ID within the 7 bits of a MIDI data byte, 0 through 127.
    named->SetDeviceId(profile.ReadInt(Key(word + kDeviceIdWord, i), endpoints[i].GetDeviceId()) & 0x7F);
    Connect(*named, profile.ReadString(Key(word + kDeviceWord, i), kNoPort));
  }
}

template <typename Endpoint>
bool CZelMidiSetup::ConnectPreferredPort(std::deque<Endpoint>& endpoints) {
  // Only the first endpoint is considered, and only while it has no device, so a stored port takes
  // precedence. The first port whose name contains the preferred text wins.
  if (endpoints.empty() || endpoints.front().GetDevice()) return false;
  for (const std::string& port : ListPorts(endpoints.front())) {
    if (port.find(*preferred_) == std::string::npos) continue;
    Connect(endpoints.front(), port);
    return true;
  }
  return false;
}

void CZelMidiSetup::LoadConnections(CZelMidiSet& set) {
  Load(set.inputs, "In");
  Load(set.outputs, "Out");
  set.applied = true;
  // The flag is set on the first call even without a preferred port, so the search happens at most
  // once per process.
  if (std::exchange(autoConnectDone_, true) || !preferred_) return;
  // Both results are taken before they are combined, so that success with the input does not skip
  // the output.
  const bool input = ConnectPreferredPort(set.inputs);
  const bool output = ConnectPreferredPort(set.outputs);
  if (input || output) SaveConnections(set);
}

void CZelMidiSetup::SaveConnections(const CZelMidiSet& set) {
  Save(set.inputs, "In");
  Save(set.outputs, "Out");
}

void CZelMidiSetup::DisconnectAll(CZelMidiSet& set) const {
  // The hook runs while the devices are still linked and can therefore still send.
  if (disconnectHook_) disconnectHook_(set);
  set.Unlink();
}

void CZelMidiSetup::Connect(CZelMidiIn& input, const std::string& port) {
  input.SetDevice(GetDevice(inDevices_, port));
}

void CZelMidiSetup::Connect(CZelMidiOut& output, const std::string& port) {
  output.SetDevice(GetDevice(outDevices_, port));
}

bool CZelMidiSetup::CheckDevices(const CZelMidiSet& set) {
  // The inputs' result is stored first so that the outputs are reopened even if an input failed.
  const bool inputs = ReopenAll(set.inputs);
  return ReopenAll(set.outputs) && inputs;
}

bool CZelMidiSetup::HasConnections(const CZelMidiSet& set) {
  return !set.inputs.empty() && !set.outputs.empty() && set.inputs.front().GetDevice() &&
         set.outputs.front().GetDevice();
}

std::string CZelMidiSetup::GetConnectedName(const CZelMidiIn& input) { return ShownName(input.GetDevice()); }

std::string CZelMidiSetup::GetConnectedName(const CZelMidiOut& output) { return ShownName(output.GetDevice()); }

std::vector<std::string> CZelMidiSetup::ListPorts(const CZelMidiIn& input) {
  return WithOwnPort(platform::GetMidiSystem().InputNames(), GetConnectedName(input));
}

std::vector<std::string> CZelMidiSetup::ListPorts(const CZelMidiOut& output) {
  return WithOwnPort(platform::GetMidiSystem().OutputNames(), GetConnectedName(output));
}

// The flag is read through set_, because the parameter has already been moved from. Sharing
// ownership keeps the set alive even if its instance closes meanwhile.
CZelMidiConnection::CZelMidiConnection(std::shared_ptr<CZelMidiSet> set)
    : set_(std::move(set)), wasApplied_(set_->applied) {
  if (!wasApplied_) CZelMidiSetup::Instance().LoadConnections(*set_);
  allOpen_ = CZelMidiSetup::CheckDevices(*set_);
}

CZelMidiConnection::~CZelMidiConnection() {
  // A connection that found the ports already linked leaves them to whoever linked them.
  if (!wasApplied_) CZelMidiSetup::Instance().DisconnectAll(*set_);
}

}  // namespace qvl
