#include "host/editor_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "host/editor_window.h"
#include "host/speaker.h"

namespace qvl::host {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kBlockFrames = 256;

}  // namespace

vst::EditorRect EditorWindow::OpenEditor(void* parent) const {
  const vst::EditorRect* rect = nullptr;
  if (instance_.Dispatch(vst::kOpenEditor, 0, 0, parent)) instance_.Dispatch(vst::kGetEditorRect, 0, 0, &rect);
  if (!rect) throw std::runtime_error("The editor did not open");
  return *rect;
}

AudioThread::AudioThread(PluginInstance& instance, bool audible)
    : thread_([this, &instance, audible](std::stop_token stop) {
        const double rate = instance.time.sampleRate;
        const std::unique_ptr<Speaker> speaker = audible ? Speaker::Open(static_cast<int>(rate)) : nullptr;
        float left[kBlockFrames], right[kBlockFrames], both[2 * kBlockFrames];
        for (auto due = Clock::now(); !stop.stop_requested();) {
          instance.Process(left, right, kBlockFrames);
          for (int frame = 0; frame < kBlockFrames; ++frame) {
            both[2 * frame] = left[frame];
            both[2 * frame + 1] = right[frame];
          }
          const auto [low, high] = std::ranges::minmax(both);
          peak_ = std::max({peak_.load(), -low, high});
          due += std::chrono::duration_cast<Clock::duration>(Seconds(kBlockFrames / rate));
          speaker ? speaker->Play(both) : std::this_thread::sleep_until(due);
        }
      }) {}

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
    AudioThread audio(instance);
    for (EditorWindow window(instance); window.Run(1000);) {
      if (const float peak = audio.TakePeak(); peak > 1e-4f)
        report("peak " + std::to_string(std::lround(20 * std::log10(peak))) + " dBFS");
    }
  }
  instance.onHostCall = nullptr;
}

}  // namespace qvl::host
