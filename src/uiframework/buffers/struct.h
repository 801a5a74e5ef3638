#pragma once

#include <memory>
#include <vector>

#include "uiframework/buffers/value.h"

namespace qvl {

class CZelModuleContext;

// A block of the parameter memory. A leaf has bytes and the values in them; a node has child structs. Call with the UI
// lock held.
class CZelStruct : public CZelBuffer {
 public:
  CZelStruct() = default;
  // Copies everything below as well. The copy must be attached before use.
  CZelStruct(const CZelStruct& other);
  CZelStruct& operator=(const CZelStruct&) = delete;

  // For building the tree.
  void SetName(std::string name) { name_ = std::move(name); }
  void AddChild(std::unique_ptr<CZelStruct> child) { children_.push_back(std::move(child)); }
  void AddValue(CZelValue value) { values_.push_back(std::move(value)); }
  // Gives every leaf its bytes and every value its place in them. False, with the reason logged, when something does
  // not fit into its parent.
  bool Attach(CZelStruct* parent);

  const std::string& GetName() const override { return name_; }
  bool IsLeaf() const { return !values_.empty(); }
  const std::vector<std::unique_ptr<CZelStruct>>& GetChildren() const { return children_; }
  std::span<CZelValue> GetValues() { return values_; }
  std::span<const CZelValue> GetValues() const { return values_; }
  // Empty for a node.
  std::span<uint8_t> GetData() { return data_; }
  std::span<const uint8_t> GetData() const { return data_; }

  // In tree order.
  template <typename Visit>
  void ForEachLeaf(Visit&& visit) {
    if (IsLeaf()) visit(*this);
    for (const auto& child : children_) child->ForEachLeaf(visit);
  }
  template <typename Visit>
  void ForEachValue(Visit&& visit) {
    ForEachLeaf([&](CZelStruct& leaf) {
      for (CZelValue& value : leaf.values_) visit(value);
    });
  }

  // The path begins with this struct's own name. These search; the module context has an index.
  CZelStruct* FindStruct(std::string_view path);
  CZelValue* FindValue(std::string_view path);

  // Copies what falls into a leaf, and appends every value that it touches. The address is relative to the parent's
  // begin. False when no leaf is concerned.
  bool ReceiveData(int32_t address, std::span<const uint8_t> bytes, std::vector<CZelValue*>& received);
  // Each leaf as one message. False for a leaf whose root has no MIDI output.
  bool TransmitAll();

  void SetDefaults();
  void RepairValues(bool useDefault, GT::ATextOut& report);

  void WriteText(std::ostream& stream, bool header) const override;
  void ReadText(std::istream& stream, bool header) override;

 private:
  // What follows this struct's name and a dot; empty when the path does not go on like that.
  std::string_view PathBelow(std::string_view path) const;

  std::string name_;
  std::vector<std::unique_ptr<CZelStruct>> children_;
  std::vector<CZelValue> values_;
  std::vector<uint8_t> data_;
};

// The top of a tree, at an absolute address.
class CZelRootStruct : public CZelStruct {
 public:
  CZelRootStruct(CZelModuleContext& context, const CZelStruct& content) : CZelStruct(content), context_(context) {}

  CZelModuleContext& GetContext() const { return context_; }
  IZelMidiOutput* GetMidiOutput() const { return midiOutput_; }
  void SetMidiOutput(IZelMidiOutput* output) { midiOutput_ = output; }

  // Writes the data of a DT1 message and tells the context. The caller then refreshes the views and clears the changes.
  bool ReceiveDt1(int32_t address, std::span<const uint8_t> data);

 private:
  CZelModuleContext& context_;
  IZelMidiOutput* midiOutput_ = nullptr;
};

}  // namespace qvl
