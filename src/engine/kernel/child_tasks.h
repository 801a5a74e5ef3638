// Small background jobs that run step by step in the task of lowest priority. Domain lock held.
#pragma once

#include <boost/intrusive/list.hpp>
#include <cstdint>

#include "engine/kernel/task_scheduler.h"

namespace qvl {

class CCHLDServerBase;

class CCHLDClient
    : public boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>> {
 public:
  explicit CCHLDClient(CCHLDServerBase& server) : server_(server) {}

  // Does one step. 0 means done; any other value keeps the client queued for the next pass, which starts when some
  // client makes a request.
  virtual uint16_t Run() = 0;

  // Moves this client to the end of the queue and starts a pass.
  void Request();

 protected:
  ~CCHLDClient() = default;

 private:
  CCHLDServerBase& server_;
};

class CCHLDServerBase final : private TaskBody {
 public:
  explicit CCHLDServerBase(TaskScheduler& scheduler);

 private:
  friend class CCHLDClient;
  using Queue = boost::intrusive::list<CCHLDClient, boost::intrusive::constant_time_size<false>>;

  void RunTask(uint32_t flags) override;

  TaskScheduler& scheduler_;
  Queue queue_;
};

}  // namespace qvl
