#include "host/plugin_instance.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace qvl::host {

PluginInstance::PluginInstance(const PluginLibrary& library, Options options)
    : options_(options), effect_(library.Entry()(&HostCallback)) {
  if (!effect_ || effect_->magic != vst::kMagic) throw std::runtime_error("The library made no plug-in instance");
  effect_->user = this;
  // So that delivering events allocates nothing, and a count of the plug-in's allocations sees only its own.
  eventList_.reserve(4096);
  time.sampleRate = options.sampleRate;
  time.tempo = 120;
  time.flags = vst::kTransportPlaying | vst::kMusicalPositionValid | vst::kTempoValid;
  if (options.open) Open();
}

PluginInstance::~PluginInstance() {
  Dispatch(vst::kSetRunning, 0, 0);
  Dispatch(vst::kClose);
}

void PluginInstance::Open() {
  Dispatch(vst::kOpen);
  SetSampleRate(options_.sampleRate);
}

void PluginInstance::SetSampleRate(double sampleRate) {
  time.sampleRate = options_.sampleRate = sampleRate;
  Dispatch(vst::kSetRunning, 0, 0);
  Dispatch(vst::kSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(vst::kSetBlockSize, 0, options_.blockSize);
  Dispatch(vst::kSetRunning, 0, 1);
}

intptr_t PluginInstance::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string PluginInstance::Text(int32_t opcode, int32_t index) const {
  char text[256] = {};
  Dispatch(opcode, index, 0, text);
  return text;
}

int PluginInstance::FindParameter(std::string_view name) const {
  for (int index = 0; index < effect_->parameterCount; ++index) {
    if (Text(vst::kGetParameterName, index) == name) return index;
  }
  return -1;
}

std::vector<uint8_t> PluginInstance::GetChunk() const {
  uint8_t* bytes = nullptr;
  const intptr_t size = Dispatch(vst::kGetChunk, 0, 0, &bytes);
  if (!bytes) return {};
  return {bytes, bytes + size};
}

void PluginInstance::SetChunk(std::span<const uint8_t> chunk) const {
  Dispatch(vst::kSetChunk, 0, std::ssize(chunk), const_cast<uint8_t*>(chunk.data()));
}

void PluginInstance::LoadChunkFile(const std::string& path) const {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  SetChunk(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
}

void PluginInstance::Midi(int status, int data1, int data2, int64_t delay) {
  const Scheduled message{
      position_ + delay,
      {.bytes = {static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2)}}};
  const auto earlier = [](const Scheduled& a, const Scheduled& b) { return a.frame < b.frame; };
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<ptrdiff_t>(std::exchange(sent_, 0)));
  scheduled_.insert(std::upper_bound(scheduled_.begin(), scheduled_.end(), message, earlier), message);
}

int64_t PluginInstance::Frames(double seconds) const { return std::llround(seconds * options_.sampleRate); }

size_t PluginInstance::SendDueEvents(int frames) {
  constexpr size_t kHeaderWords = sizeof(vst::EventList) / sizeof(intptr_t);
  eventList_.assign(kHeaderWords, 0);
  for (Scheduled& message : std::span(scheduled_).subspan(sent_)) {
    if (message.frame >= position_ + frames) break;
    message.event.frameOffset = static_cast<int32_t>(message.frame - position_);
    eventList_.push_back(reinterpret_cast<intptr_t>(&message.event));
  }
  const size_t count = eventList_.size() - kHeaderWords;
  eventList_[0] = static_cast<intptr_t>(count);
  if (count > 0) Dispatch(vst::kProcessEvents, 0, 0, eventList_.data());
  return count;
}

void PluginInstance::Process(float* left, float* right, int frames) {
  // A plug-in may keep pointers to the events until the block has been processed.
  const size_t sent = SendDueEvents(frames);
  float* outputs[] = {left, right};
  effect_->processReplacing(effect_, nullptr, outputs, frames);
  sent_ += sent;

  position_ += frames;
  time.samplePosition += frames;
  time.musicalPosition += frames / options_.sampleRate * time.tempo / 60;
}

Audio PluginInstance::RenderFrames(int64_t frames) {
  Audio audio{options_.sampleRate, std::vector<float>(frames), std::vector<float>(frames)};
  for (int64_t done = 0; done < frames; done += options_.blockSize) {
    Process(&audio.left[done], &audio.right[done],
            static_cast<int>(std::min<int64_t>(options_.blockSize, frames - done)));
  }
  return audio;
}

intptr_t PluginInstance::HostCallback(vst::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void*,
                                      float opt) {
  if (opcode == vst::kHostVersion) return vst::kInterfaceVersion;
  auto* self = effect ? static_cast<PluginInstance*>(effect->user) : nullptr;
  if (!self) return 0;
  if (self->onHostCall) self->onHostCall(opcode, index, value, opt);
  switch (opcode) {
    case vst::kHostGetTime: return reinterpret_cast<intptr_t>(&self->time);
    case vst::kHostWantMidi:
    case vst::kHostUpdateDisplay:
    case vst::kHostBeginEdit:
    case vst::kHostEndEdit: return 1;
    default: return 0;
  }
}

}  // namespace qvl::host
