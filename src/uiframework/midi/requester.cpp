/*
 * Implements a blocking question and answer over one input and one output. Each request sets what
 * is expected, sends, and polls the input's device; the input then calls MatchDt1() or
 * MatchReply(), which store the answer that ends the wait.
 */
#include "uiframework/midi/requester.h"

#include <utility>

namespace qvl {
namespace {

constexpr size_t kSubIdPosition = 3;

}  // namespace

// The former requester is kept and put back by the destructor, so nested requesters must be
// destroyed in reverse order.
CZelMidiRequester::CZelMidiRequester(CZelMidiIn& input, CZelMidiOut& output, Patience patience)
    : input_(input), output_(output), patience_(patience), previous_(input.GetRequester()) {
  input_.SetRequester(this);
}

std::optional<ML::Bytes> CZelMidiRequester::RequestRq1Dt1(int32_t address, int32_t size) {
  return Exchange(output_.MakeRq1(address, size), {PackAddress(address, output_.GetAddressSize()), size});
}

std::optional<ML::Bytes> CZelMidiRequester::RequestReply(int32_t address, ML::ByteSpan data, int32_t replyAddress,
                                                         int32_t replySize) {
  return Exchange(output_.MakeDt1(address, data), {PackAddress(replyAddress, output_.GetAddressSize()), replySize});
}

bool CZelMidiRequester::RequestValue(const CZelBuffer& buffer) {
  const CZelRange range = buffer.GetAbsoluteRange();
  return RequestRq1Dt1(range.begin, range.end - range.begin).has_value();
}

bool CZelMidiRequester::RequestBuffer(CZelStruct& block) {
  bool received = true;
  // After a failure the remaining leaves are still visited, but the short circuit sends no more
  // requests.
  block.ForEachLeaf([&](const CZelStruct& leaf) { received = received && RequestValue(leaf); });
  return received;
}

std::optional<ML::CLongMessage> CZelMidiRequester::SendAndWait(ML::ByteSpan request) {
  const std::optional<ML::Bytes> bytes = Exchange(request, {.subId = ML::CMessage(request).GetByte(kSubIdPosition)});
  ML::CLongMessage reply;
  return bytes && reply.Assign(*bytes) ? std::optional(reply) : std::nullopt;
}

// The first match stays until Exchange() collects it. A universal exchange expects an empty
// address, which no packed address equals.
void CZelMidiRequester::MatchDt1(const ML::CMorvelMessage& message) {
  if (!answer_ && message.address == expected_.address && std::ssize(message.data) == expected_.size)
    answer_ = message.data;
}

void CZelMidiRequester::MatchReply(const ML::CLongMessage& message) {
  if (!answer_ && message.GetByte(kSubIdPosition) == expected_.subId) answer_ = message.GetBytes();
}

std::optional<ML::Bytes> CZelMidiRequester::Exchange(ML::ByteSpan request, Expected expected) {
  expected_ = std::move(expected);
  // With 3 attempts of 500 milliseconds the request goes out at most three times, over about 1.5
  // seconds. Without an input device nothing is sent and the result is empty.
  for (int attempt = 0; attempt < patience_.attempts && !answer_ && input_.GetDevice(); ++attempt) {
    output_.Send(request);
    GT::CTimeout timeout;
    for (timeout.Start(patience_.milliseconds); !answer_ && !timeout.IsExpired();) {
      // The thread sleeps only when the poll brought nothing, so waiting messages are drained
      // without a pause.
      if (input_.GetDevice()->Poll() == 0) platform::GetMidiSystem().Wait(1);
    }
  }
  expected_ = {};
  // Emptying the answer is necessary, as a leftover one would keep the next exchange from sending.
  return std::exchange(answer_, std::nullopt);
}

}  // namespace qvl
