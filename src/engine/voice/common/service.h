// The 10 ms service: whatever must move while a note sounds is a client, and is called once every 10 ms of rendered
// time. The walk runs on the audio thread and clients come and go on the worker, both under the domain lock.
#pragma once

#include <boost/intrusive/list.hpp>

namespace qvl::voice {

class CSERVServerBase;

class CSERVClient
    : public boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>> {
 public:
  CSERVClient() = default;
  CSERVClient(const CSERVClient&) = delete;
  CSERVClient& operator=(const CSERVClient&) = delete;
  virtual ~CSERVClient() { LeaveServer(); }

  // A client that returns false leaves the service.
  virtual bool Service() = 0;

  // Safe at any moment of a walk, and on a client that is not attached.
  void LeaveServer();

 private:
  friend class CSERVServerBase;
  CSERVServerBase* server_ = nullptr;
};

// Clients are served in the order in which they attached. The server outlives them.
class CSERVServerBase {
 public:
  // Moves the client to the end of the list.
  void Attach(CSERVClient& client);

  void TenMsService();

 private:
  friend class CSERVClient;
  using List = boost::intrusive::list<CSERVClient, boost::intrusive::constant_time_size<false>>;

  List clients_;
  List::iterator cursor_ = clients_.end();  // the client being served, or its predecessor once that has left
};

}  // namespace qvl::voice
