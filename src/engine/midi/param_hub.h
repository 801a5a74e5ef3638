// The parameter hub: every MIDI message and every event goes to all of its clients, in the order in which they were
// attached. Domain lock held.
#pragma once

#include <vector>

#include "engine/midi/message.h"

namespace qvl {

class CPRMHClient {
 public:
  // Runs on the sender's stack. A client keeps what it needs, usually in its own stream.
  virtual void Accept(const MdwMessage& message) = 0;

 protected:
  ~CPRMHClient() = default;
};

class CPRMHServer {
 public:
  // Before rendering starts.
  void AttachParamHubClient(CPRMHClient& client) { clients_.push_back(&client); }

  void BroadcastToClients(const MdwMessage& message) {
    for (CPRMHClient* client : clients_) client->Accept(message);
  }

  void PostParamEvent(ParamEvent event) { BroadcastToClients({{status::kParamEvent, 0, 0, kInternalPort}, event}); }
  void PostModeEvent(ModeEvent event) { BroadcastToClients({{status::kModeEvent, 0, 0, kInternalPort}, event}); }
  void PostExchangeError(ExchangeError error) {
    BroadcastToClients({{status::kExchangeError, static_cast<uint8_t>(error), 0, kInternalPort}});
  }

 private:
  std::vector<CPRMHClient*> clients_;
};

}  // namespace qvl
