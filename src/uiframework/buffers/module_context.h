#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "uiframework/buffers/buffer_handler.h"
#include "uiframework/buffers/midi_struct.h"

namespace qvl {

// The base of whatever the instrument keeps with a context in order to reach its own structs and values quickly.
class CZelBufferAccessor {
 public:
  virtual ~CZelBufferAccessor() = default;
};

// The structs and values of one plug-in instance, and the one road by which they change. A change sequence is any
// number of setters, then FinishChanges() or, where nothing should go out to MIDI, ShowChanges(). Call with the UI lock
// held.
class CZelModuleContext {
 public:
  CZelModuleContext() = default;
  CZelModuleContext(const CZelModuleContext&) = delete;
  CZelModuleContext& operator=(const CZelModuleContext&) = delete;

  // For building: all root structs first, each attached already.
  void AddRootStruct(std::unique_ptr<CZelRootStruct> root);
  void AddMidiStruct(std::unique_ptr<CZelMidiStruct> midi);

  const std::vector<std::unique_ptr<CZelRootStruct>>& GetRootStructs() const { return rootStructs_; }
  const std::vector<std::unique_ptr<CZelMidiStruct>>& GetMidiStructs() const { return midiStructs_; }
  // By dotted path, or null.
  CZelStruct* FindStruct(std::string_view path) const;
  CZelValue* FindValue(std::string_view path) const;

  CZelBufferHandlerSet& GetHandlers() { return handlers_; }
  CZelBufferAccessor* GetAccessor() const { return accessor_.get(); }
  void SetAccessor(std::unique_ptr<CZelBufferAccessor> accessor) { accessor_ = std::move(accessor); }

  // Each asks the handlers, writes without clamping, marks the values as changed and tells the handlers.
  void SetNumbers(std::span<const CZelNumberChange> changes, bool final);
  void SetNumber(CZelValue& value, int32_t number, bool final);
  void SetIndex(CZelValue& value, int32_t index, bool final);
  void SetString(CZelValue& value, std::string_view text);
  void SetData(CZelValue& value, const CZelNoteEvent* event);
  // All of a leaf at once. False when the sizes differ; a veto is no failure.
  bool LoadStructBytes(CZelStruct& leaf, std::span<const uint8_t> bytes);
  // MIDI input has written these values.
  void OnReceived(CZelValueList values);
  // For a value that the caller has written itself.
  void MarkChanged(CZelValue& value);

  // A value that changed twice is listed twice.
  CZelValueList GetChanges() const { return changed_; }
  void TransmitChanges();
  bool RefreshViews() { return refreshViews_ && refreshViews_(); }
  void ClearChanges();
  // The three above, in that order.
  void FinishChanges();
  // The last two, for a sequence that sends nothing.
  void ShowChanges();
  // The instance's views connect themselves here.
  void SetViewRefresher(std::function<bool()> refresh) { refreshViews_ = std::move(refresh); }

  // The few values that the settings carry from one instance to the next. False when that setting is damaged.
  static bool StoreValue(const CZelValue& value);
  bool RestoreStoredValues();

 private:
  struct PathHash : std::hash<std::string_view> {
    using is_transparent = void;
  };

  void Announce(CZelValueList values, bool final);

  std::vector<std::unique_ptr<CZelRootStruct>> rootStructs_;
  std::vector<std::unique_ptr<CZelMidiStruct>> midiStructs_;
  std::unordered_map<std::string, CZelValue*, PathHash, std::equal_to<>> valuesByPath_;
  std::vector<CZelValue*> changed_;
  CZelBufferHandlerSet handlers_;
  std::function<bool()> refreshViews_;
  std::unique_ptr<CZelBufferAccessor> accessor_;
};

}  // namespace qvl
