/*
 * Runs the script functions that move parameter data between an instance's buffers and the
 * hardware unit. Call() looks a function up by name and either invokes it or queues it for
 * RunDueCalls(). The buffer functions share one Invoke(), which resolves each path to a struct or
 * a value and hands it to the derived class. Queued calls point to their instance, so DropCalls()
 * must run before an instance dies.
 */
#include "uiframework/functors.h"

#include "general/text_codes.h"
#include "platform/clock.h"
#include "uiframework/error_output.h"
#include "uiframework/midi/requester.h"
#include "winui/cursor.h"

namespace qvl {
namespace {

// It can only ask while an exchange has given the input of the buffer's root a requester.
class FZelRequestRq1Dt1 final : public AZelBufferFunctor {
  // The first input that holds the buffer's root decides. If it has no requester the result is
  // null, even when a later input holds the same root.
  static CZelMidiRequester* FindRequester(const CZelBuffer& buffer, const CZelModuleInstance& instance) {
    for (const CZelMidiIn& input : instance.midi->inputs) {
      if (input.HasRoot(buffer.GetRoot())) return input.GetRequester();
    }
    return nullptr;
  }

  // The box is left to the window's next tick, because more paths of this instance may follow.
  static bool Reported(bool received) {
    if (!received) CZelBufferedErrorOut::Instance().Write(GT::GetTextCodeTable().GetText(kCodeConnectTargetError));
    return received;
  }

  // Without a requester this fails silently. Only a request that was tried and went unanswered
  // writes the error text.
  bool ProcessStruct(CZelStruct& block, CZelModuleInstance& instance) override {
    CZelMidiRequester* requester = FindRequester(block, instance);
    return requester && Reported(requester->RequestBuffer(block));
  }
  bool ProcessValue(CZelValue& value, CZelModuleInstance& instance) override {
    CZelMidiRequester* requester = FindRequester(value, instance);
    return requester && Reported(requester->RequestValue(value));
  }
};

class FZelSendDt1 final : public AZelBufferFunctor {
  bool ProcessStruct(CZelStruct& block, CZelModuleInstance&) override { return block.TransmitAll(); }
  bool ProcessValue(CZelValue& value, CZelModuleInstance&) override { return value.Transmit(); }
};

// Asks without waiting: whatever the unit answers is taken in by the input when it arrives.
class FZelSendRq1 final : public AZelBufferFunctor {
  static bool Request(const CZelBuffer& buffer) {
    IZelMidiOutput* output = buffer.GetRoot().GetMidiOutput();
    if (!output) return false;
    const CZelRange range = buffer.GetAbsoluteRange();
    // The end of the range is exclusive, so a buffer from 0x100 to 0x110 asks for 16 bytes.
    output->SendRq1(range.begin, range.end - range.begin);
    return true;
  }

  bool ProcessStruct(CZelStruct& block, CZelModuleInstance&) override { return Request(block); }
  bool ProcessValue(CZelValue& value, CZelModuleInstance&) override { return Request(value); }
};

}  // namespace

std::string AZelBufferFunctor::Invoke(const std::string& arguments, CZelModuleInstance& instance) {
  const UL::CWaitCursor waitCursor;
  std::vector<std::string> paths;
  GT::ParseStringList(arguments, paths);
  for (const std::string& path : paths) {
    CZelStruct* block = instance.context.FindStruct(path);
    // A struct that was processed ends the work on this path. If there is none, or it failed, the
    // same path is tried as a value. A path that matches neither is skipped, and the result stays
    // "1".
    if (block && ProcessStruct(*block, instance)) continue;
    if (CZelValue* value = instance.context.FindValue(path)) ProcessValue(*value, instance);
  }
  return "1";
}

CZelFunctorRegistry& CZelFunctorRegistry::Instance() {
  static CZelFunctorRegistry registry;
  return registry;
}

void CZelFunctorRegistry::RegisterBuiltins() {
  static FZelRequestRq1Dt1 request;
  static FZelSendDt1 sendDt1;
  static FZelSendRq1 sendRq1;
  // The assignment replaces the whole map, so names added through Register() must be added again
  // afterwards. The functors are static because the map keeps only their addresses.
  functors_ = {{"RequestRq1Dt1", &request}, {"SendDt1", &sendDt1}, {"SendRq1", &sendRq1}};
}

std::string CZelFunctorRegistry::Call(const std::string& name, const std::string& arguments, int delayMilliseconds,
                                      CZelModuleInstance& instance) {
  const auto found = functors_.find(name);
  if (found == functors_.end()) return {};
  // Only kAtOnce runs here and returns the function's text. A delay of 0 is queued like a longer
  // one.
  if (delayMilliseconds == kAtOnce) return found->second->Invoke(arguments, instance);
  pending_.push_back({platform::TickCount() + delayMilliseconds, found->second, arguments, &instance});
  return {};
}

// A call may wait for the user, and meanwhile this runs again and instances close, so the list is searched afresh each
// time.
void CZelFunctorRegistry::RunDueCalls() {
  const uint32_t now = platform::TickCount();
  // The signed difference stays right when the tick counter wraps: with due at 0xFFFFFFFB and now
  // at 5 it is 10, so the call is due. As now is read once, a call queued during this run with a
  // delay of 0 or more gives 0 or less and has to wait.
  const auto isDue = [now](const PendingCall& call) { return static_cast<int32_t>(now - call.due) > 0; };
  for (auto found = pending_.end(); (found = std::ranges::find_if(pending_, isDue)) != pending_.end();) {
    // The call is taken out before it runs, because Invoke() may lead back here or to DropCalls(),
    // which would invalidate the iterator or run the same call twice.
    const PendingCall call = std::move(*found);
    pending_.erase(found);
    call.functor->Invoke(call.arguments, *call.instance);
  }
}

void CZelFunctorRegistry::DropCalls(const CZelModuleInstance& instance) {
  pending_.remove_if([&](const PendingCall& call) { return call.instance == &instance; });
}

}  // namespace qvl
