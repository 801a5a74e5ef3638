#include "host/demo.h"

namespace qvl::host {

Audio PlayDemo(PluginInstance& instance) {
  constexpr int kChords[][4] = {{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62}};
  double start = 0;
  for (const auto& chord : kChords) {
    for (int i = 0; i < 4; ++i) {
      instance.NoteOn(chord[i], 90, instance.Frames(start + 0.25 * i));
      instance.NoteOff(chord[i], instance.Frames(start + 1.9));
    }
    start += 2;
  }
  return instance.Render(start + 2);
}

}  // namespace qvl::host
