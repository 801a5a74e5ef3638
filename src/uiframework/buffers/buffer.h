#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "uiframework/buffers/address.h"

namespace qvl {

class CZelRootStruct;
class CZelStruct;

// Where a root struct sends its bytes and a MIDI struct its events.
class IZelMidiOutput {
 public:
  virtual void SendDt1(int32_t address, std::span<const uint8_t> data) = 0;
  // Asks for the bytes from the address on; the answer comes back to the input like any other DT1.
  virtual void SendRq1(int32_t address, int32_t size) = 0;
  virtual void SendChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) = 0;

 protected:
  ~IZelMidiOutput() = default;
};

// Anything of the data model that has an address: a struct or a value. Call with the UI lock held.
class CZelBuffer {
 public:
  virtual ~CZelBuffer() = default;

  virtual const std::string& GetName() const = 0;
  // The names from the root down, joined with dots.
  virtual std::string GetPath() const;
  CZelStruct* GetParent() const { return parent_; }
  // The buffer must be attached.
  CZelRootStruct& GetRoot() const;

  // Relative to the parent's begin.
  CZelRange GetRange() const { return range_; }
  void SetRange(CZelRange range) { range_ = range; }
  CZelRange GetAbsoluteRange() const;

  // One row of tab-separated fields in tree order: the values' names with `header`, else their numbers and texts.
  virtual void WriteText(std::ostream& stream, bool header) const = 0;
  virtual void ReadText(std::istream& stream, bool header) = 0;

 protected:
  CZelBuffer() = default;
  CZelBuffer(const CZelBuffer&) = default;
  CZelBuffer& operator=(const CZelBuffer&) = default;

  // Takes its place below `parent`; false, with `message` logged, when it does not fit there.
  bool AttachTo(CZelStruct& parent, const char* message);

  CZelStruct* parent_ = nullptr;

 private:
  CZelRange range_;
};

}  // namespace qvl
