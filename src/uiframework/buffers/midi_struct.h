#pragma once

#include "uiframework/buffers/struct.h"

namespace qvl {

// The channel traffic of a MIDI port, as values without bytes or addresses: for each channel "ch[n].note",
// "ch[n].cc[k]", the 14-bit "ch[n].cc2[k]", and "ch[n].received", which changes with every message. Call with the UI
// lock held.
class CZelMidiStruct final : public CZelRootStruct {
 public:
  static constexpr int kChannelCount = 16;
  static constexpr int kNoteCount = 128;

  // `head` gives the name and the range.
  CZelMidiStruct(CZelModuleContext& context, const CZelStruct& head);
  ~CZelMidiStruct() override;

  std::vector<CZelValue*> GetChannelValues() const;
  // Stores the message and tells the context; false for what is no channel message. The caller then refreshes the views
  // and clears the changes.
  bool ReceiveChannelMessage(uint8_t status, uint8_t data1, uint8_t data2);

 private:
  struct Channel;

  std::vector<std::unique_ptr<Channel>> channels_;
};

}  // namespace qvl
