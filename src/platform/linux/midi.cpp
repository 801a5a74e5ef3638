// MIDI ports through the ALSA sequencer. Every open port is a client of its own, whose kernel queue holds the input.
#include "platform/midi.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace qvl::platform {
namespace {

// Both bits are demanded of a port: the right to transfer and the right to subscribe. The names
// are seen from outside the port, so our input port is itself a sink, fed by a source.
constexpr unsigned kSource = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kSink = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr size_t kInputEvents = 1024;
// A status byte and two data bytes.
constexpr size_t kShortMessageSize = 3;
constexpr uint8_t kStartOfExclusive = 0xF0;
// Real-time messages are the single bytes from here to 0xFF.
constexpr uint8_t kFirstRealTime = 0xF8;

template <auto Free>
struct Deleter {
  void operator()(auto* object) const { Free(object); }
};
using Sequencer = std::unique_ptr<snd_seq_t, Deleter<snd_seq_close>>;

// Fits the library's allocators, which take the address for the result as their last argument and
// return a negative number on failure.
template <typename T, auto Allocate, auto Free>
std::unique_ptr<T, Deleter<Free>> Make(auto... arguments) {
  T* object = nullptr;
  if (Allocate(arguments..., &object) < 0) throw std::bad_alloc();
  return std::unique_ptr<T, Deleter<Free>>(object);
}

auto MakePortInfo() { return Make<snd_seq_port_info_t, snd_seq_port_info_malloc, snd_seq_port_info_free>(); }
// The coder handles short messages only; exclusive ones go around it in both directions.
auto MakeCoder() { return Make<snd_midi_event_t, snd_midi_event_new, snd_midi_event_free>(kShortMessageSize); }

// Null on failure. ListPorts answers null with an empty list, so callers need no check of their
// own.
Sequencer OpenSequencer(int streams, int mode) {
  snd_seq_t* handle = nullptr;
  // Without the device, the library would complain on the host's terminal.
  if (access("/dev/snd/seq", R_OK | W_OK) != 0 || snd_seq_open(&handle, "default", streams, mode) < 0) return nullptr;
  return Sequencer(handle);
}

struct NamedPort {
  std::string name;
  snd_seq_addr_t address;
};

std::vector<NamedPort> ListPorts(snd_seq_t* sequencer, unsigned capabilities) {
  std::vector<NamedPort> ports;
  if (!sequencer) return ports;
  const auto client = Make<snd_seq_client_info_t, snd_seq_client_info_malloc, snd_seq_client_info_free>();
  const auto port = MakePortInfo();
  // The query moves on to the next higher client number, so starting at the system client leaves
  // that one out.
  snd_seq_client_info_set_client(client.get(), SND_SEQ_CLIENT_SYSTEM);
  while (snd_seq_query_next_client(sequencer, client.get()) >= 0) {
    snd_seq_port_info_set_client(port.get(), snd_seq_client_info_get_client(client.get()));
    // From -1, the next port is number 0.
    snd_seq_port_info_set_port(port.get(), -1);
    while (snd_seq_query_next_port(sequencer, port.get()) >= 0) {
      const unsigned offered = snd_seq_port_info_get_capability(port.get());
      // The port must offer every wanted bit and must not be marked as private. The mark stays in
      // the masked value and spoils the comparison, which also hides the ports that Link creates.
      if ((offered & (capabilities | SND_SEQ_PORT_CAP_NO_EXPORT)) != capabilities) continue;
      // The name and address are copied, because the next query overwrites `port`.
      ports.push_back({snd_seq_port_info_get_name(port.get()), *snd_seq_port_info_get_addr(port.get())});
    }
  }
  return ports;
}

// A private port of ours, subscribed to one of the system's.
struct Link {
  static std::optional<Link> Open(const std::string& name, bool input) {
    // Input is non-blocking so that Read can return when the queue is empty; output may wait for
    // room.
    Sequencer sequencer =
        input ? OpenSequencer(SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) : OpenSequencer(SND_SEQ_OPEN_OUTPUT, 0);
    const std::vector<NamedPort> ports = ListPorts(sequencer.get(), input ? kSource : kSink);
    // Where several ports share a name, the first one listed is taken.
    const auto found = std::ranges::find(ports, name, &NamedPort::name);
    if (found == ports.end()) return std::nullopt;

    // Our end has the opposite direction to the port it joins. On a failure below, closing the
    // sequencer takes this port away too.
    const int own =
        snd_seq_create_simple_port(sequencer.get(), "Transfer", (input ? kSink : kSource) | SND_SEQ_PORT_CAP_NO_EXPORT,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    const auto connect = input ? snd_seq_connect_from : snd_seq_connect_to;
    if (own < 0 || connect(sequencer.get(), own, found->address.client, found->address.port) < 0) return std::nullopt;
    return Link{std::move(sequencer), own};
  }

  // The subscription ends when the other port goes.
  bool IsAlive() const {
    const auto info = MakePortInfo();
    // An input link is counted as write use and an output link as read use, so the sum serves
    // both.
    return snd_seq_get_port_info(sequencer.get(), port, info.get()) >= 0 &&
           snd_seq_port_info_get_read_use(info.get()) + snd_seq_port_info_get_write_use(info.get()) > 0;
  }

  Sequencer sequencer;
  int port;
};

class InPort final : public MidiInPort {
 public:
  explicit InPort(Link link) : link_(std::move(link)) {
    snd_seq_set_client_pool_input(link_.sequencer.get(), kInputEvents);
    // Without running status, each decoded message carries its own status byte.
    snd_midi_event_no_status(decoder_.get(), 1);
  }

  bool IsPresent() const override { return link_.IsAlive(); }

  // Hands over one message per call, and false when the sequencer gives no event, so a caller
  // drains the queue by repeating it. Short messages always fill three bytes: a program change C0
  // 05 arrives as C0 05 00.
  bool Read(std::vector<uint8_t>& message) override {
    for (snd_seq_event_t* event; snd_seq_event_input(link_.sequencer.get(), &event) >= 0;) {
      if (event->type == SND_SEQ_EVENT_SYSEX) {
        // The event only points to exclusive data, so the bytes are copied before the next input
        // call.
        const auto* bytes = static_cast<const uint8_t*>(event->data.ext.ptr);
        message.assign(bytes, bytes + event->data.ext.len);
        return true;
      }
      message.assign(kShortMessageSize, 0);
      const long size = snd_midi_event_decode(decoder_.get(), message.data(), kShortMessageSize, event);
      // Events that have no MIDI form give no positive size and are passed over, as is real-time
      // traffic such as the clock, 0xF8.
      if (size > 0 && message[0] < kFirstRealTime) return true;
    }
    return false;
  }

 private:
  Link link_;
  decltype(MakeCoder()) decoder_ = MakeCoder();
};

class OutPort final : public MidiOutPort {
 public:
  explicit OutPort(Link link) : link_(std::move(link)) {}

  bool IsPresent() const override { return link_.IsAlive(); }

  // The message must not be empty, since its first byte decides the path.
  bool Write(std::span<const uint8_t> message) override {
    snd_seq_event_t event{};
    // An exclusive event refers to these bytes instead of holding them, so they must last until
    // the output call below.
    std::vector<uint8_t> bytes(message.begin(), message.end());
    if (bytes.front() == kStartOfExclusive) {
      snd_seq_ev_set_sysex(&event, bytes.size(), bytes.data());
    } else {
      // Drops what an incomplete earlier message left in the encoder, so that it cannot join this
      // one. If this message is incomplete, no event results and nothing is sent.
      snd_midi_event_reset_encode(encoder_.get());
      snd_midi_event_encode(encoder_.get(), bytes.data(), std::ssize(bytes), &event);
      if (event.type == SND_SEQ_EVENT_NONE) return false;
    }
    // The event goes to whoever subscribes to our port, at once, past both the scheduling queues
    // and the library's output buffer.
    snd_seq_ev_set_source(&event, link_.port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(link_.sequencer.get(), &event) >= 0;
  }

 private:
  Link link_;
  decltype(MakeCoder()) encoder_ = MakeCoder();
};

class AlsaMidi final : public MidiSystem {
  static std::vector<std::string> Names(unsigned capabilities) {
    std::vector<std::string> names;
    // The temporary client closes as soon as the list is made; the list holds copies.
    for (const NamedPort& port : ListPorts(OpenSequencer(SND_SEQ_OPEN_OUTPUT, 0).get(), capabilities))
      names.push_back(port.name);
    return names;
  }

  std::vector<std::string> InputNames() override { return Names(kSource); }
  std::vector<std::string> OutputNames() override { return Names(kSink); }

  std::unique_ptr<MidiInPort> OpenInput(const std::string& name) override {
    std::optional<Link> link = Link::Open(name, true);
    return link ? std::make_unique<InPort>(std::move(*link)) : nullptr;
  }

  std::unique_ptr<MidiOutPort> OpenOutput(const std::string& name) override {
    std::optional<Link> link = Link::Open(name, false);
    return link ? std::make_unique<OutPort>(std::move(*link)) : nullptr;
  }
};

}  // namespace

MidiSystem& NativeMidiSystem() {
  static AlsaMidi system;
  return system;
}

}  // namespace qvl::platform
