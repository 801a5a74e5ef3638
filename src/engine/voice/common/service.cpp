#include "engine/voice/common/service.h"

namespace qvl::voice {

void CSERVClient::LeaveServer() {
  if (!server_) return;
  if (server_->cursor_ == server_->clients_.iterator_to(*this)) --server_->cursor_;
  unlink();
  server_ = nullptr;
}

void CSERVServerBase::Attach(CSERVClient& client) {
  client.LeaveServer();
  clients_.push_back(client);
  client.server_ = this;
}

// The list is circular through end(), so a cursor that stepped back from the first client moves on to the new first.
void CSERVServerBase::TenMsService() {
  for (cursor_ = clients_.begin(); cursor_ != clients_.end(); ++cursor_) {
    CSERVClient& client = *cursor_;
    if (!client.Service()) client.LeaveServer();
  }
}

}  // namespace qvl::voice
