// Which of the computer's ports the endpoints use. The choice is kept in the settings, for all instances, and ports are
// open only while somebody needs them. Instances that use the same port share its device. Call with the UI lock held.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "uiframework/midi/endpoints.h"

namespace qvl {

class CZelMidiSetup {
 public:
  // Port names as the user sees them: this for no port, and a mark after one that does not open.
  static constexpr char kNoPort[] = "(none)";

  static CZelMidiSetup& Instance();

  // The first LoadConnections() of the process gives a first input or output that has no port one whose name contains
  // this, and saves it at once. Later loads leave the stored choice alone, "(none)" included.
  void SetPreferredPortName(std::string fragment) { preferred_ = std::move(fragment); }
  // Runs before a set's ports are given up.
  void SetDisconnectHook(std::function<void(CZelMidiSet&)> hook) { disconnectHook_ = std::move(hook); }

  void LoadConnections(CZelMidiSet& set);
  static void SaveConnections(const CZelMidiSet& set);
  void DisconnectAll(CZelMidiSet& set) const;

  // In place of the port that it had. The device is not opened.
  void Connect(CZelMidiIn& input, const std::string& port);
  void Connect(CZelMidiOut& output, const std::string& port);

  // Opens the set's devices. False when any stays closed.
  static bool CheckDevices(const CZelMidiSet& set);
  // Whether the first input and the first output have a port.
  static bool HasConnections(const CZelMidiSet& set);

  static std::string GetConnectedName(const CZelMidiIn& input);
  static std::string GetConnectedName(const CZelMidiOut& output);
  // The computer's ports, no port, and the endpoint's own when it is not among them.
  static std::vector<std::string> ListPorts(const CZelMidiIn& input);
  static std::vector<std::string> ListPorts(const CZelMidiOut& output);

 private:
  template <typename Endpoint>
  void Load(std::deque<Endpoint>& endpoints, const std::string& word);
  template <typename Endpoint>
  bool ConnectPreferredPort(std::deque<Endpoint>& endpoints);

  std::optional<std::string> preferred_;
  bool autoConnectDone_ = false;
  std::function<void(CZelMidiSet&)> disconnectHook_;
  std::map<std::string, std::weak_ptr<ML::CInDevice>> inDevices_;
  std::map<std::string, std::weak_ptr<ML::COutDevice>> outDevices_;
};

// Has the stored ports of a set open for as long as it lives. The instance may be closed meanwhile, which leaves the
// endpoints in memory but without ports.
class CZelMidiConnection {
 public:
  explicit CZelMidiConnection(std::shared_ptr<CZelMidiSet> set);
  ~CZelMidiConnection();
  CZelMidiConnection(const CZelMidiConnection&) = delete;
  CZelMidiConnection& operator=(const CZelMidiConnection&) = delete;

  // Whether a unit can be reached through the first input and the first output.
  bool IsUsable() const { return CZelMidiSetup::HasConnections(*set_) && allOpen_; }
  CZelMidiSet& GetSet() const { return *set_; }

 private:
  std::shared_ptr<CZelMidiSet> set_;
  bool wasApplied_;
  bool allOpen_;
};

}  // namespace qvl
