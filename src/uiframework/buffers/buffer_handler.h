#pragma once

#include <span>
#include <string>
#include <vector>

#include "uiframework/buffers/value.h"

namespace qvl {

template <typename T>
struct CZelChange {
  CZelValue* value;
  T content;
};
using CZelNumberChange = CZelChange<int32_t>;
using CZelStringChange = CZelChange<std::string>;
using CZelDataChange = CZelChange<const CZelNoteEvent*>;
using CZelValueList = std::span<CZelValue* const>;

// Hears of every change that goes through a module context, with the UI lock held.
class IZelBufferHandler {
 public:
  virtual ~IZelBufferHandler() = default;

  // Before the write. True is a veto.
  virtual bool OnSetNumbers(std::span<const CZelNumberChange>) { return false; }
  virtual bool OnSetStrings(std::span<const CZelStringChange>) { return false; }
  virtual bool OnSetData(std::span<const CZelDataChange>) { return false; }

  // After the write. `final` marks the last change of a gesture.
  virtual void OnChanged(CZelValueList, bool /*final*/) {}
  // MIDI input has written these.
  virtual void OnReceived(CZelValueList) {}
};

// Calls every handler, in order, even after a veto. It owns none of them.
class CZelBufferHandlerSet final : public IZelBufferHandler {
 public:
  void Add(IZelBufferHandler& handler) { handlers_.push_back(&handler); }
  void Remove(IZelBufferHandler& handler) {
    if (const auto found = std::ranges::find(handlers_, &handler); found != handlers_.end()) handlers_.erase(found);
  }

  bool OnSetNumbers(std::span<const CZelNumberChange> changes) override {
    return Ask(&IZelBufferHandler::OnSetNumbers, changes);
  }
  bool OnSetStrings(std::span<const CZelStringChange> changes) override {
    return Ask(&IZelBufferHandler::OnSetStrings, changes);
  }
  bool OnSetData(std::span<const CZelDataChange> changes) override {
    return Ask(&IZelBufferHandler::OnSetData, changes);
  }
  void OnChanged(CZelValueList values, bool final) override {
    for (IZelBufferHandler* handler : handlers_) handler->OnChanged(values, final);
  }
  void OnReceived(CZelValueList values) override {
    for (IZelBufferHandler* handler : handlers_) handler->OnReceived(values);
  }

 private:
  template <typename Changes>
  bool Ask(bool (IZelBufferHandler::*hook)(Changes), Changes changes) {
    bool veto = false;
    for (IZelBufferHandler* handler : handlers_) veto |= (handler->*hook)(changes);
    return veto;
  }

  std::vector<IZelBufferHandler*> handlers_;
};

}  // namespace qvl
