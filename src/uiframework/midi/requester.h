// Asks a hardware unit something and waits for the answer. The wait blocks the thread, and only the input's device
// delivers messages meanwhile. Nothing here tells the user of a failure. Call with the UI lock held.
#pragma once

#include <optional>

#include "uiframework/midi/endpoints.h"

namespace qvl {

class CZelMidiRequester {
 public:
  struct Patience {
    int attempts;
    int milliseconds;  // Of each attempt. A late answer to an earlier attempt counts too.
  };

  // It is the input's requester for as long as it lives.
  CZelMidiRequester(CZelMidiIn& input, CZelMidiOut& output, Patience patience);
  ~CZelMidiRequester() { input_.SetRequester(previous_); }
  CZelMidiRequester(const CZelMidiRequester&) = delete;
  CZelMidiRequester& operator=(const CZelMidiRequester&) = delete;

  // Each returns the data of a DT1 with exactly that address and size. If it falls into one of the input's structs, the
  // input has written it there too.
  std::optional<ML::Bytes> RequestRq1Dt1(int32_t address, int32_t size);
  std::optional<ML::Bytes> RequestReply(int32_t address, ML::ByteSpan data, int32_t replyAddress, int32_t replySize);

  bool RequestValue(const CZelBuffer& buffer);
  // Leaf by leaf, up to the first that fails.
  bool RequestBuffer(CZelStruct& block);

  // Sends a universal message, and returns the next one that has the same first sub-ID.
  std::optional<ML::CLongMessage> SendAndWait(ML::ByteSpan request);

  // For the input.
  void MatchDt1(const ML::CMorvelMessage& message);
  void MatchReply(const ML::CLongMessage& message);

 private:
  struct Expected {
    ML::Bytes address;
    int32_t size = 0;
    std::optional<uint8_t> subId;  // For a universal message.
  };

  std::optional<ML::Bytes> Exchange(ML::ByteSpan request, Expected expected);

  CZelMidiIn& input_;
  CZelMidiOut& output_;
  Patience patience_;
  CZelMidiRequester* previous_;
  Expected expected_;
  std::optional<ML::Bytes> answer_;
};

}  // namespace qvl
