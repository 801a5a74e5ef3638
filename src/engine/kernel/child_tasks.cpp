/*
 * Queues clients and gives each one step per pass.
 */
#include "engine/kernel/child_tasks.h"

namespace qvl {
namespace {

constexpr uint32_t kRunRequested = 2;

}  // namespace

void CCHLDClient::Request() {
  unlink();
  server_.queue_.push_back(*this);
  server_.scheduler_.SignalTask(Task::kChildren, kRunRequested);
}

CCHLDServerBase::CCHLDServerBase(TaskScheduler& scheduler) : scheduler_(scheduler) {
  scheduler.SetBody(Task::kChildren, *this);
}

void CCHLDServerBase::RunTask(uint32_t) {
  Queue unfinished;
  while (!queue_.empty()) {
    CCHLDClient& client = queue_.front();
    // Unlinked before it runs, so that Run() may call Request() again. After a 0 the client isn't
    // touched, so it may have destroyed itself.
    queue_.pop_front();
    if (client.Run() != 0 && !client.is_linked()) unfinished.push_back(client);
  }
  queue_.swap(unfinished);
}

}  // namespace qvl
