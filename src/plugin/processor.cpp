/*
 * Connects a VST 2 host to the instrument by filling the function table that the host calls.
 * Control calls arrive at Dispatch, go on to Answer and, for state, lifetime and the editor, to
 * two handlers that take the UI lock. Sound, events and parameters go straight to the conductor.
 * Construction only takes hold of the module; the open call makes the module instance, the wave
 * generator and the editor, and the close call deletes the whole object. Until an open succeeds,
 * there is no editor and the parameter count stays 0.
 */
#include "plugin/processor.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string_view>

#include "general/geometry.h"
#include "general/plugin_strings.h"
#include "general/ui_thread_timer.h"
#include "platform/library_pages.h"
#include "platform/ui_lock.h"
#include "platform/wave_images.h"
#include "plugin/module.h"

namespace qvl {
namespace {

constexpr int32_t kUniqueId = 0x56647333;
constexpr int32_t kOutputCount = 2;
constexpr intptr_t kTimeFilter = vst::kTransportPlaying | vst::kLoopActive | vst::kTransportRecording |
                                 vst::kMusicalPositionValid | vst::kTempoValid;

// The interface promises room for only eight characters of a parameter's name, but every host gives at least this.
constexpr size_t kLongestText = 23;

// The destination needs room for 24 bytes: at most 23 characters and the terminator. The copy
// returns how many characters it wrote, so "Stereo Out" puts the terminator at index 10, and a
// longer text is cut at index 23.
bool CopyText(void* destination, std::string_view text) {
  if (!destination) return false;
  char* characters = static_cast<char*>(destination);
  characters[text.copy(characters, kLongestText)] = '\0';
  return true;
}

bool GetOutputProperties(int32_t index, vst::PinProperties* properties) {
  if (index < 0 || index >= kOutputCount || !properties) return false;
  // The flag is added to whatever the host left in the field. Indexes 0 and 1 get the same label
  // and flag, as two halves of one stereo pair.
  properties->flags |= vst::kPinIsStereo;
  return CopyText(properties->label, "Stereo Out");
}

intptr_t CanDo(const char* ability) {
  // A string_view must not be built from a null pointer, so null is replaced first.
  const std::string_view name = ability ? ability : "";
  return name == "receiveVstEvents" || name == "receiveVstMidiEvent" ? 1 : -1;
}

void ReportException(const std::exception& error) {
  std::fprintf(stderr, "%s: %s\n", PluginStrings::kProductName, error.what());
}

// A host may exit with instances open. Made after the statics that a tick uses, this goes before they do.
struct TimerStopper {
  ~TimerStopper() {
    const platform::UiLock lock;
    CUiThreadTimer::Instance().stop();
  }
};

}  // namespace

vst::Effect* CVst2Processor::createEffectInstance(vst::Dispatcher host) try {
  // The host receives the address of a member, not of the object; Of finds the object again
  // through the pointer that the constructor stores in the struct. If the constructor throws, the
  // new expression frees the memory and the host gets null.
  const platform::UiLock lock;
  return &(new CVst2Processor(host))->effect_;
} catch (const std::exception& error) {
  ReportException(error);
  return nullptr;
}

CVst2Processor::CVst2Processor(vst::Dispatcher host) : host_(host) {
  effect_.magic = vst::kMagic;
  effect_.object = this;
  effect_.uniqueId = kUniqueId;
  effect_.version = PluginStrings::kVersion;
  effect_.programCount = 1;
  effect_.outputCount = kOutputCount;
  effect_.flags = vst::kCanReplace | vst::kStateIsChunk | vst::kIsInstrument;
  effect_.ioRatio = 1;

  // These slots are plain function pointers, so the lambdas capture nothing and reach the instance
  // through the effect that the host passes in.
  effect_.dispatcher = Dispatch;
  // A value that is not finite names no position of the control, so it changes nothing.
  effect_.setParameter = [](vst::Effect* effect, int32_t index, float value) {
    if (std::isfinite(value)) Of(effect).conductor_.setParameter(index, value);
  };
  effect_.getParameter = [](vst::Effect* effect, int32_t index) { return Of(effect).conductor_.getParameter(index); };
  effect_.processReplacing = [](vst::Effect* effect, float**, float** outputs, int32_t frames) {
    Of(effect).processReplacing(outputs, frames);
  };
  effect_.processAccumulating = [](vst::Effect*, float**, float**, int32_t) {};
  effect_.processDoubleReplacing = [](vst::Effect*, double**, double**, int32_t) {};

  // The result is kept because open refuses to work without the module, and the destructor may
  // release only what was retained.
  moduleLoaded_ = CModuleB::Instance().retain();
}

CVst2Processor::~CVst2Processor() {
  // The module instance has to go while the module is still retained, so this comes before the
  // release. On an instance that never opened it does nothing.
  close();
  if (moduleLoaded_) CModuleB::Instance().release();
}

// No exception may cross into the host.
intptr_t CVst2Processor::Dispatch(vst::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) try {
  // The close opcode deletes the instance inside this call, so nothing here may touch the effect
  // once Answer has returned.
  return Of(effect).Answer(opcode, index, value, ptr, opt);
} catch (const std::exception& error) {
  ReportException(error);
  return 0;
}

// Decides by opcode which calls need the UI lock. Those answered here run without it, so a case
// that touches the editor or the module instance belongs in one of the two locking handlers
// instead.
intptr_t CVst2Processor::Answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  switch (opcode) {
    case vst::kProcessEvents:
      if (ptr) processEvents(*static_cast<const vst::EventList*>(ptr));
      return 0;
    // The rate comes as a float, and truncation drops the fraction before the conversion: 44100.7
    // becomes 44100 and not 44101.
    case vst::kSetSampleRate: conductor_.setHostRate(GT::RoundToInt(std::trunc(opt))); return 0;
    case vst::kSetRunning:
      // Sent when the host stops as well as when it starts. Only a start goes on to ask the host
      // for MIDI.
      conductor_.pushAllSoundOff();
      if (value != 0) CallHost(vst::kHostWantMidi, 0, 1);
      return 0;

    case vst::kGetParameterName:
    // The temporary string lives until the end of the statement, so the view that CopyText takes
    // of it stays valid. An unknown index yields an empty text.
    case vst::kGetParameterDisplay: CopyText(ptr, ParameterText(opcode, index)); return 0;
    case vst::kGetParameterLabel:
    case vst::kGetProgramName:
    case vst::kGetIndexedProgramName: CopyText(ptr, ""); return 0;
    case vst::kCanBeAutomated: return 1;

    case vst::kGetEffectName:
    case vst::kGetProductName: return CopyText(ptr, PluginStrings::kProductName);
    case vst::kGetVendorName: return CopyText(ptr, PluginStrings::kVendorName);
    case vst::kGetVendorVersion: return PluginStrings::kVersion;
    case vst::kGetInterfaceVersion: return vst::kInterfaceVersion;
    case vst::kGetCategory: return vst::kCategoryInstrument;
    case vst::kGetOutputProperties: return GetOutputProperties(index, static_cast<vst::PinProperties*>(ptr));
    case vst::kCanDo: return CanDo(static_cast<const char*>(ptr));

    case vst::kOpen:
    case vst::kClose:
    case vst::kGetChunk:
    case vst::kSetChunk: return AnswerWithUiLock(opcode, value, ptr);

    case vst::kGetEditorRect:
    case vst::kOpenEditor:
    case vst::kCloseEditor:
    case vst::kEditorKeyDown:
    case vst::kEditorKeyUp:
      return AnswerForEditor(opcode, {index, static_cast<int32_t>(value), GT::RoundToInt(opt)}, ptr);
    default: return 0;
  }
}

intptr_t CVst2Processor::AnswerWithUiLock(int32_t opcode, intptr_t value, void* ptr) {
  const platform::UiLock lock;
  switch (opcode) {
    case vst::kOpen: open(); return 0;
    // The lock is a local and no member, so it is held throughout the destructor and outlives the
    // instance. After the delete only a constant may be returned.
    case vst::kClose: delete this; return 1;
    case vst::kGetChunk: {
      if (!ptr) return 0;
      // The host reads the bytes through the pointer after this call has returned, so they must
      // lie in a buffer that the instance keeps. A local vector would be gone by then.
      std::vector<uint8_t>& chunk = chunks_.forCallingThread();
      chunk = conductor_.buildChunk();
      *static_cast<void**>(ptr) = chunk.data();
      return std::ssize(chunk);
    }
    case vst::kSetChunk:
      if (const auto* bytes = static_cast<const uint8_t*>(ptr); bytes && value > 0) {
        // A copy, since the host may hand back our own buffer and ask for a new chunk while this one is applied.
        conductor_.applyChunk(std::vector(bytes, bytes + value));
      }
      return 0;
    default: return 0;
  }
}

intptr_t CVst2Processor::AnswerForEditor(int32_t opcode, const HostKey& key, void* ptr) {
  const platform::UiLock lock;
  // Before a successful open and after close there is no editor, and every opcode gets 0.
  if (!editor_) return 0;
  switch (opcode) {
    case vst::kGetEditorRect:
      // Stores the rectangle's address where the host asked for it and answers 1 only if that
      // address is not null. With a null destination the assignment is skipped.
      return ptr && (*static_cast<const vst::EditorRect**>(ptr) = editor_->getRect()) != nullptr;
    case vst::kOpenEditor: return editor_->open(ptr);
    case vst::kCloseEditor: editor_->close(); return 0;
    // Answer sends only the two key opcodes this way, so whatever is not a key press is a release.
    default:
      return editor_->onKey(opcode == vst::kEditorKeyDown ? UL::CKeyEvent::kPressed : UL::CKeyEvent::kReleased, key);
  }
}

intptr_t CVst2Processor::CallHost(int32_t opcode, int32_t index, intptr_t value, float opt) {
  // Without a host callback the answer is 0, which the callers here read as a refused resize or as
  // no transport information.
  return host_ ? host_(&effect_, opcode, index, value, nullptr, opt) : 0;
}

void CVst2Processor::open() {
  // A repeated open changes nothing, since an existing instance must not be replaced under the
  // conductor and the editor that use it.
  if (!moduleLoaded_ || moduleInstance_) return;
  moduleInstance_ = CModuleB::Instance().createInstance();
  if (!moduleInstance_) return;
  platform::HoldWaveImagesInMemory();
  platform::TouchLibraryPages();
  const WaveRomImages images{platform::FindWaveImage(platform::WaveImage::kInternal),
                             platform::FindWaveImage(platform::WaveImage::kExpansion)};
  conductor_.attach(*moduleInstance_, CWaveGen::Create(images));
  // The host reads the count and the editor flag from the struct itself, so both are set before
  // the open call returns.
  effect_.parameterCount = conductor_.automationMap().automatableCount();
  // The width travels as the index and the height as the value: 800 by 600 is sent as index 800,
  // value 600. The callback holds this, which is sound because the editor is a member and cannot
  // outlive it.
  editor_.emplace(*moduleInstance_,
                  [this](GT::CSize size) { return CallHost(vst::kHostResizeEditor, size.cx, size.cy) != 0; });
  effect_.flags |= vst::kHasEditor;
  static const TimerStopper stopper;
}

void CVst2Processor::close() {
  if (!moduleInstance_) return;
  // The editor and the conductor were both given the module instance, so they let go of it before
  // it is destroyed. Clearing the pointer afterwards makes a second close harmless.
  editor_.reset();
  conductor_.detach();
  CModuleB::Instance().destroyInstance(moduleInstance_);
  moduleInstance_ = nullptr;
}

void CVst2Processor::processEvents(const vst::EventList& events) {
  for (int32_t i = 0; i < events.count; ++i) {
    const vst::MidiEvent* event = events.Events()[i];
    // Null entries and events of other kinds are passed over, and the rest of the list still
    // counts.
    if (!event || event->type != vst::kMidiEventType) continue;
    conductor_.pushMidiEvent(ChannelMessage(event->bytes[0], event->bytes[1], event->bytes[2]), event->frameOffset);
  }
}

// Of all that the host knows of its transport, the engine follows only the tempo.
void CVst2Processor::processReplacing(float* const* outputs, int32_t frames) {
  if (frames <= 0) return;
  // The host returns a pointer in the form of an integer. It may be null, or the struct may hold a
  // tempo that its flags do not declare valid; in both cases the conductor is given no tempo.
  const auto* time = reinterpret_cast<const vst::TimeInfo*>(CallHost(vst::kHostGetTime, 0, kTimeFilter));
  const bool hasTempo = time && (time->flags & vst::kTempoValid);
  conductor_.process(outputs, frames, hasTempo ? std::optional(time->tempo) : std::nullopt);
}

std::string CVst2Processor::ParameterText(int32_t opcode, int index) const {
  const CAutomationMap& map = conductor_.automationMap();
  // The host's index is not the record's number, so the map translates it first.
  const int record = map.findByHostIndex(index);
  if (record == CAutomationMap::kNone) return {};
  return opcode == vst::kGetParameterName ? map[record].displayName()
                                          : std::to_string(conductor_.currentNumber(record));
}

}  // namespace qvl
