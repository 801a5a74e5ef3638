// A small command-line host. It reaches a plug-in through the library's entry point alone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/demo.h"
#include "host/editor_session.h"
#include "host/plugin_instance.h"

namespace qvl::host {
namespace {

using Arguments = std::vector<std::string>;

int Save(const Audio& audio, const std::string& path) {
  float peak = 0;
  for (float sample : audio.left) peak = std::max(peak, std::abs(sample));
  for (float sample : audio.right) peak = std::max(peak, std::abs(sample));
  WriteWav(path, audio);
  if (peak < 1e-4f) {
    std::printf("Wrote %s, but the plug-in made no sound.\n", path.c_str());
    return 1;
  }
  std::printf("Wrote %s: %.1f s, peak %.1f dBFS.\n", path.c_str(),
              static_cast<double>(audio.left.size()) / audio.sampleRate, 20 * std::log10(peak));
  return 0;
}

int Info(const PluginLibrary& library, const Arguments&) {
  const PluginInstance instance(library);
  const vst::Effect& effect = instance.Effect();
  std::printf("%s by %s, ID %08X: %d inputs, %d outputs, %d parameters\n", instance.Text(vst::kGetProductName).c_str(),
              instance.Text(vst::kGetVendorName).c_str(), effect.uniqueId, effect.inputCount, effect.outputCount,
              effect.parameterCount);
  for (int index = 0; index < effect.parameterCount; ++index) {
    std::printf("%3d %-32s %s\n", index, instance.Text(vst::kGetParameterName, index).c_str(),
                instance.Text(vst::kGetParameterDisplay, index).c_str());
  }
  return 0;
}

int Note(const PluginLibrary& library, const Arguments& arguments) {
  PluginInstance instance(library, {.sampleRate = std::stod(arguments[1])});
  const int key = std::stoi(arguments[0]);
  instance.NoteOn(key);
  instance.NoteOff(key, instance.Frames(2));
  return Save(instance.Render(3), arguments[2]);
}

int Demo(const PluginLibrary& library, const Arguments& arguments) {
  PluginInstance instance(library);
  return Save(PlayDemo(instance, arguments[0]), arguments[1]);
}

int Editor(const PluginLibrary& library, const Arguments&) {
  PluginInstance instance(library);
  RunEditor(instance);
  return 0;
}

struct Command {
  const char* name;
  size_t argumentCount;
  const char* usage;
  int (*run)(const PluginLibrary&, const Arguments&);
};

constexpr Command kCommands[] = {
    {"info", 0, "", Info},
    {"note", 3, "KEY RATE OUT.wav", Note},
    {"demo", 2, "PATCH_FOLDER OUT.wav", Demo},
    {"editor", 0, "", Editor},
};

int Main(const Arguments& words) {
  for (const Command& command : kCommands) {
    if (words.size() == command.argumentCount + 2 && words[0] == command.name) {
      return command.run(PluginLibrary(words[1]), {words.begin() + 2, words.end()});
    }
  }
  for (const Command& command : kCommands) {
    std::fprintf(stderr, "usage: qvl-host %s LIBRARY %s\n", command.name, command.usage);
  }
  return 2;
}

}  // namespace
}  // namespace qvl::host

int main(int argc, char** argv) {
  try {
    return qvl::host::Main({argv + 1, argv + argc});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qvl-host: %s\n", error.what());
    return 1;
  }
}
