/*
 * Runs a plug-in's editor with live audio and a line-based remote control. The calling thread
 * serves the window in short polls, and between them obeys the typed lines and prints the level. A
 * second thread processes audio blocks, and a third collects standard input. They meet in two
 * queues under a mutex, one for MIDI and one for lines, and in an atomic peak; parameter changes
 * go straight to the instance from the calling thread.
 */
#include "host/editor_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "host/editor_window.h"
#include "host/speaker.h"

namespace qvl::host {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kBlockFrames = 256;
constexpr int kPollMilliseconds = 20;

// The lines of the standard input. Nothing can interrupt a read, so the reader is left to end with the process.
class InputLines {
 public:
  InputLines() {
    // The thread holds its own share of the queue, which therefore outlives this object while a
    // read is still blocked.
    std::thread([shared = shared_] {
      for (std::string line; std::getline(std::cin, line);) {
        const std::lock_guard lock(shared->mutex);
        shared->lines.push_back(line);
      }
    }).detach();
  }

  std::vector<std::string> Take() {
    const std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->lines, {});
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<std::string> lines;
  };

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

bool Obey(const std::string& line, PluginInstance& instance, AudioThread& audio) {
  if (const size_t equals = line.find('='); equals != line.npos) {
    const int parameter = instance.FindParameter(line.substr(0, equals));
    if (parameter >= 0) instance.SetParameter(parameter, std::strtof(line.c_str() + equals + 1, nullptr));
    return parameter >= 0;
  }
  unsigned status = 0, data1 = 0, data2 = 0;
  // Two bytes are enough, as for a program change; the third is then 0. "B0 14 7F" gives 176, 20
  // and 127.
  if (std::sscanf(line.c_str(), "%2x %2x %2x", &status, &data1, &data2) < 2) return false;
  audio.Midi(static_cast<int>(status), static_cast<int>(data1), static_cast<int>(data2));
  return true;
}

}  // namespace

// The thread member is declared last, so it starts once the queue and mutex exist and is stopped
// and joined before they go. The instance must outlive it.
AudioThread::AudioThread(PluginInstance& instance, bool audible)
    : thread_([this, &instance, audible](const std::stop_token& stop) {
        const double rate = instance.time.sampleRate;
        const std::unique_ptr<Speaker> speaker = audible ? Speaker::Open(static_cast<int>(rate)) : nullptr;
        float left[kBlockFrames], right[kBlockFrames], both[2 * kBlockFrames];
        for (auto due = Clock::now(); !stop.stop_requested();) {
          {
            const std::lock_guard lock(midiMutex_);
            for (const auto [status, data1, data2] : std::exchange(midi_, {})) instance.Midi(status, data1, data2);
          }
          instance.Process(left, right, kBlockFrames);
          for (int frame = 0; frame < kBlockFrames; ++frame) {
            both[2 * frame] = left[frame];
            both[2 * frame + 1] = right[frame];
          }
          const auto [low, high] = std::ranges::minmax(both);
          // The lowest sample is negated so that it counts by size: -0.8 and 0.5 give 0.8.
          peak_ = std::max({peak_.load(), -low, high});
          // Advances from the previous due time, not from now, so late wake-ups do not add up. A
          // block lasts about 5.8 ms at 44100 Hz.
          due += std::chrono::duration_cast<Clock::duration>(Seconds(kBlockFrames / rate));
          speaker ? speaker->Play(both) : std::this_thread::sleep_until(due);
        }
      }) {}

void AudioThread::Midi(int status, int data1, int data2) {
  const std::lock_guard lock(midiMutex_);
  midi_.push_back({status, data1, data2});
}

void RunEditor(PluginInstance& instance) {
  const auto report = [start = Clock::now()](const std::string& line) {
    std::printf("%8.3f s  %s\n", Seconds(Clock::now() - start).count(), line.c_str());
    std::fflush(stdout);
  };
  instance.onHostCall = [&](int32_t opcode, int32_t index, intptr_t, float opt) {
    const auto name = [&] { return instance.Text(vst::kGetParameterName, index); };
    if (opcode == vst::kHostBeginEdit) report("begin " + name());
    if (opcode == vst::kHostAutomate) report("automate " + name() + ' ' + std::to_string(opt));
    if (opcode == vst::kHostEndEdit) report("end " + name());
  };
  {
    // Destroyed in reverse order: the editor closes while audio still runs, and then the audio
    // thread ends.
    AudioThread audio(instance);
    InputLines input;
    const auto opening = Clock::now();
    EditorWindow window(instance);
    report("opened in " + std::to_string(std::lround(Seconds(Clock::now() - opening).count() * 1000)) + " ms");
    for (int poll = 1; window.Run(kPollMilliseconds); ++poll) {
      for (const std::string& line : input.Take()) {
        if (!Obey(line, instance, audio)) report("not understood: " + line);
      }
      // True for 49 polls of 50, which leaves about one level report a second.
      if (poll % (1000 / kPollMilliseconds) != 0) continue;
      // The threshold is -80 dBFS and also keeps zero from the logarithm; a peak of 0.5 prints as
      // -6.
      if (const float peak = audio.TakePeak(); peak > 1e-4f)
        report("peak " + std::to_string(std::lround(20 * std::log10(peak))) + " dBFS");
    }
  }
  // The callback refers to locals of this function, so it must not stay behind.
  instance.onHostCall = nullptr;
}

}  // namespace qvl::host
