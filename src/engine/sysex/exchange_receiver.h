// Acts on system-exclusive messages: the maker's DT1 and RQ1, and the universal messages of General MIDI. A damaged
// message is reported to the hub as an exchange error; a wrong checksum does not keep it from being applied.
// Parameter task.
#pragma once

#include "engine/parts/part_handlers.h"
#include "engine/sysex/framing.h"
#include "engine/sysex/request_executor.h"

namespace qvl {

class CPrmExcRx {
 public:
  CPrmExcRx(CCHLDServerBase& children, EditContext& context, PartHandlers& handlers)
      : context_(context), handlers_(handlers), requests_(children, context) {}

  void Receive(sysex::Bytes message);

  CPrmExecRQ1& requests() { return requests_; }

 private:
  void ReportDamage(const sysex::Framed& framed) const;

  void Handle(sysex::Unhandled) {}
  void Handle(sysex::CutShort) {}
  void Handle(const sysex::Dt1& message);
  void Handle(const sysex::Rq1& message);
  void Handle(sysex::GmSystem message);
  void Handle(sysex::IdentityRequest);
  void Handle(const sysex::ScaleTuning& message);
  void Handle(const sysex::MasterControl& message);
  void Handle(const sysex::GlobalParameters& message);
  void Handle(const sysex::ChannelSettings& message);

  EditContext& context_;
  PartHandlers& handlers_;
  CPrmExecRQ1 requests_;
};

}  // namespace qvl
