// MIDI ports through the multimedia interface.
#include "platform/midi.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <boost/lockfree/spsc_queue.hpp>
#include <optional>

#include "platform/windows/wide_text.h"

namespace qvl::platform {
namespace {

constexpr uint8_t kStartOfExclusive = 0xF0;
constexpr uint8_t kFirstRealTime = 0xF8;
// Some drivers go on working for a moment after a reset.
constexpr DWORD kSettleMilliseconds = 100;

// Looks devices up by name, with one body for inputs and outputs. Numbers can change as devices
// come and go, so each call asks afresh. Of two devices with the same name Find() takes the first,
// and one that cannot be queried is passed over.
template <typename Caps, auto GetCaps, auto GetCount>
struct Devices {
  static std::optional<std::string> Name(UINT id) {
    Caps caps;
    if (GetCaps(id, &caps, sizeof caps) != MMSYSERR_NOERROR) return std::nullopt;
    return ToUtf8(caps.szPname);
  }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (UINT id = 0, count = GetCount(); id < count; ++id) {
      if (const auto name = Name(id)) names.push_back(*name);
    }
    return names;
  }

  static std::optional<UINT> Find(const std::string& name) {
    for (UINT id = 0, count = GetCount(); id < count; ++id) {
      if (Name(id) == name) return id;
    }
    return std::nullopt;
  }
};

MMRESULT InputCaps(UINT id, MIDIINCAPSW* caps, UINT size) { return midiInGetDevCapsW(id, caps, size); }
MMRESULT OutputCaps(UINT id, MIDIOUTCAPSW* caps, UINT size) { return midiOutGetDevCapsW(id, caps, size); }
UINT InputCount() { return midiInGetNumDevs(); }
UINT OutputCount() { return midiOutGetNumDevs(); }

using Inputs = Devices<MIDIINCAPSW, InputCaps, InputCount>;
using Outputs = Devices<MIDIOUTCAPSW, OutputCaps, OutputCount>;

// The driver's thread only queues what arrives. A buffer goes back to the driver when it has been read, since the
// callback may not call the interface.
class InPort final : public MidiInPort {
 public:
  ~InPort() override {
    if (!handle_) return;
    // The reset makes the driver give back the buffers it holds, which must happen before they are
    // unprepared and the port is closed. The pause lets late callbacks end while the queue still
    // exists.
    midiInStop(handle_);
    midiInReset(handle_);
    Sleep(kSettleMilliseconds);
    for (Buffer& buffer : buffers_) midiInUnprepareHeader(handle_, &buffer.header, sizeof(MIDIHDR));
    midiInClose(handle_);
  }

  // May fail halfway, with some buffers already lent; the destructor then takes them back. If the
  // port did not open at all, the null handle tells the destructor that there is nothing to undo.
  bool Open(UINT id) {
    if (midiInOpen(&handle_, id, reinterpret_cast<DWORD_PTR>(&OnDriverMessage), reinterpret_cast<DWORD_PTR>(this),
                   CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
      handle_ = nullptr;
      return false;
    }
    for (Buffer& buffer : buffers_) {
      buffer.header = {.lpData = buffer.bytes.data(), .dwBufferLength = static_cast<DWORD>(buffer.bytes.size())};
      if (midiInPrepareHeader(handle_, &buffer.header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR || !Lend(buffer.header))
        return false;
    }
    return midiInStart(handle_) == MMSYSERR_NOERROR;
  }

  bool IsPresent() const override {
    UINT id;
    return midiInGetID(handle_, &id) == MMSYSERR_NOERROR && Inputs::Name(id);
  }

  // Takes the next message without waiting; false means that the queue has run empty. Even then
  // `message` may have changed, since damaged buffers are copied too. The queue allows a single
  // reading thread.
  bool Read(std::vector<uint8_t>& message) override {
    for (Arrival arrival; arrivals_.pop(arrival);) {
      if (arrival.kind == MIM_DATA) {
        // The status is in the lowest byte: 0x007F3C90 becomes 90 3C 7F. Three bytes come back
        // whatever the status is.
        message = {LOBYTE(arrival.data), HIBYTE(LOWORD(arrival.data)), LOBYTE(HIWORD(arrival.data))};
        return true;
      }
      MIDIHDR& header = *reinterpret_cast<MIDIHDR*>(arrival.data);
      // Copied before Lend(), after which the driver may fill the buffer again. Damaged and empty
      // buffers are lent again as well, or the driver would run out of them, but they are not
      // reported.
      message.assign(header.lpData, header.lpData + header.dwBytesRecorded);
      Lend(header);
      if (arrival.kind == MIM_LONGDATA && !message.empty()) return true;
    }
    return false;
  }

 private:
  // Together these make a queue of 1279 places. A short message enters while more than 256 are
  // free, so at most 1023 of them wait, and the rest is left for the buffers, each of which is
  // queued once at most before it is lent again.
  static constexpr size_t kBuffers = 256;
  static constexpr size_t kShortMessages = 1023;

  struct Buffer {
    MIDIHDR header{};
    // A full buffer is given back at once, so a long message arrives in pieces: 1200 bytes as 512,
    // 512 and 176.
    std::array<char, 512> bytes;
  };
  struct Arrival {
    UINT kind;
    DWORD_PTR data;
  };

  // There is always room for every buffer, so that none is lost.
  static void CALLBACK OnDriverMessage(HMIDIIN, UINT kind, DWORD_PTR self, DWORD_PTR data, DWORD_PTR) {
    auto& arrivals = reinterpret_cast<InPort*>(self)->arrivals_;
    // Real-time messages, such as the clock, are dropped here, and so are the notices that the
    // port was opened or closed.
    const bool wanted = kind == MIM_DATA ? LOBYTE(data) < kFirstRealTime && arrivals.write_available() > kBuffers
                                         : kind == MIM_LONGDATA || kind == MIM_LONGERROR;
    if (wanted) arrivals.push({kind, data});
  }

  // Gives a prepared buffer to the driver. The count starts again at 0, as Read() takes it for the
  // length of the message.
  bool Lend(MIDIHDR& header) {
    header.dwBytesRecorded = 0;
    return midiInAddBuffer(handle_, &header, sizeof header) == MMSYSERR_NOERROR;
  }

  HMIDIIN handle_ = nullptr;
  // The driver keeps the addresses of the headers and bytes, so the port must not move while it is
  // open. The bytes alone come to 128 KiB, which suits the heap better than a stack.
  std::array<Buffer, kBuffers> buffers_;
  boost::lockfree::spsc_queue<Arrival, boost::lockfree::capacity<kShortMessages + kBuffers>> arrivals_;
};

class OutPort final : public MidiOutPort {
 public:
  explicit OutPort(HMIDIOUT handle) : handle_(handle) {}
  ~OutPort() override {
    // Silences the notes that still sound and ends any output under way, before the port is
    // closed.
    midiOutReset(handle_);
    Sleep(kSettleMilliseconds);
    midiOutClose(handle_);
  }

  bool IsPresent() const override {
    UINT id;
    return midiOutGetID(handle_, &id) == MMSYSERR_NOERROR && Outputs::Name(id);
  }

  // The message must not be empty, since its first byte chooses the way.
  bool Write(std::span<const uint8_t> message) override {
    if (message.front() == kStartOfExclusive) return WriteLong({message.begin(), message.end()});
    DWORD word = 0;
    // Puts the status lowest: 90 3C 7F becomes 0x007F3C90. Bytes after the third are left out.
    for (size_t i = 0; i < message.size() && i < 3; ++i) word |= DWORD{message[i]} << 8 * i;
    return midiOutShortMsg(handle_, word) == MMSYSERR_NOERROR;
  }

 private:
  // Blocks until the driver is done, for 49 polls of 10 ms or about half a second. It may not
  // return earlier, because the driver reads the header and the bytes, which both live in this
  // call.
  bool WriteLong(std::vector<char> bytes) {
    constexpr int kPolls = 49;
    constexpr DWORD kPollMilliseconds = 10;
    MIDIHDR header{.lpData = bytes.data(), .dwBufferLength = static_cast<DWORD>(bytes.size())};
    if (midiOutPrepareHeader(handle_, &header, sizeof header) != MMSYSERR_NOERROR) return false;

    // The driver sets the flag behind the compiler's back, so each poll must read it from memory.
    const volatile DWORD& flags = header.dwFlags;
    bool sent = midiOutLongMsg(handle_, &header, sizeof header) == MMSYSERR_NOERROR;
    for (int poll = 0; sent && !(flags & MHDR_DONE) && poll < kPolls; ++poll) Sleep(kPollMilliseconds);
    if (sent && !(flags & MHDR_DONE)) {
      midiOutReset(handle_);  // Makes the driver give the buffer back.
      sent = false;
    }
    // Unprepared whether or not the sending worked; both must succeed for the message to count as
    // sent.
    return midiOutUnprepareHeader(handle_, &header, sizeof header) == MMSYSERR_NOERROR && sent;
  }

  HMIDIOUT handle_;
};

class WindowsMidi final : public MidiSystem {
  std::vector<std::string> InputNames() override { return Inputs::Names(); }
  std::vector<std::string> OutputNames() override { return Outputs::Names(); }

  std::unique_ptr<MidiInPort> OpenInput(const std::string& name) override {
    const std::optional<UINT> id = Inputs::Find(name);
    auto port = std::make_unique<InPort>();
    // A port that failed to open is destroyed here, and its destructor cleans up.
    return id && port->Open(*id) ? std::move(port) : nullptr;
  }

  std::unique_ptr<MidiOutPort> OpenOutput(const std::string& name) override {
    const std::optional<UINT> id = Outputs::Find(name);
    HMIDIOUT handle;
    // The port is opened without a callback, which is why WriteLong() polls for the end.
    if (!id || midiOutOpen(&handle, *id, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return nullptr;
    return std::make_unique<OutPort>(handle);
  }
};

}  // namespace

MidiSystem& NativeMidiSystem() {
  // Made at the first call and shared by all callers. It has no state of its own.
  static WindowsMidi system;
  return system;
}

}  // namespace qvl::platform
