#include "waves/synthesis.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

#include "waves/canvas.h"
#include "waves/fft.h"

namespace qvl::waves {
namespace {

// Draws one layer of one zone.
class LayerPainter {
 public:
  LayerPainter(const Recipe& recipe, size_t layer, const Zone& zone, Canvas& canvas)
      : recipe_(recipe),
        layer_(recipe.layers[layer]),
        zone_(zone),
        canvas_(canvas),
        // The halves of a stereo pair share their random numbers, unless the layer asks otherwise through `side`.
        seed_((recipe.number - (recipe.side > 0)) * 100'000 + zone.rootKey * 100 + layer),
        random_(seed_),
        v_{.key = static_cast<double>(zone.rootKey), .f0 = zone.f0, .side = recipe.side} {}

  void Paint(const std::vector<Recipe>& library) {
    if (layer_.method == "partials") {
      Partials();
    } else if (layer_.method == "shape") {
      Shape();
    } else if (layer_.method == "fm") {
      FrequencyModulation();
    } else if (layer_.method == "noise") {
      Noise();
    } else if (layer_.method == "pattern") {
      Pattern(library);
    } else {
      throw std::runtime_error("there is no method " + layer_.method);
    }
    for (const auto& [name, text] : layer_.settings) {
      if (!used_.contains(name)) throw std::runtime_error(layer_.method + " has no setting " + name);
    }
  }

 private:
  // Sines at any ratios: additive, modal and formant sounds. With `pairs`, each becomes a small ensemble.
  void Partials() {
    const Formula ratio = Setting("ratio", "n"), hertz = Setting("hz", "f0"), level = Setting("level", "1");
    const Formula phase = Setting("phase", "0"), spread = Setting("spread", "10"), bendFormula = Setting("bend", "1");
    const bool inHertz = layer_.settings.contains("hz");
    const double count = Setting("count", "1024")(v_), pairs = Setting("pairs", "0")(v_);
    Canvas::Curve bend;
    if (bendFormula.DependsOnTime()) bend = OverTime(bendFormula);
    Random ensemble(SideSeed());

    for (v_.n = 1; v_.n <= count; ++v_.n) {
      v_.rand = random_.Next();
      v_.rand2 = random_.Next();
      v_.f = inHertz ? hertz(v_) : zone_.f0 * ratio(v_);
      if (!canvas_.IsInBand(v_.f)) continue;
      Signal levels = Levels(level);
      canvas_.AddSine(v_.f, phase(v_), levels, bend);

      // Neighbours in pairs, one either side, so that the ensemble stays in tune.
      for (double& value : levels) value *= kEnsembleLevel / std::sqrt(2 * std::max(pairs, 1.0));
      double lastOffset = 0;
      for (int pair = 0; pair < pairs; ++pair) {
        const double cents = spread(v_) * (pair + 0.25 + ensemble.Next()) / pairs;
        const double centre = canvas_.FitToLoop(v_.f),
                     offset = canvas_.FitToLoop(centre * (std::exp2(cents / 1200) - 1));
        if (offset == std::exchange(lastOffset, offset)) continue;  // The loop is too short to tell them apart.
        canvas_.AddSine(centre - offset, ensemble.Next(), levels);
        canvas_.AddSine(centre + offset, ensemble.Next(), levels);
      }
    }
  }

  // One cycle drawn as y over x, then rebuilt from those of its harmonics that fit the band.
  void Shape() {
    constexpr size_t kPoints = 8192;
    const Formula y = Setting("y"), level = Setting("level", "1");
    Spectrum cycle(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
      v_.x = (i + 0.5) / kPoints;
      cycle[i] = y(v_);
    }
    Fft(cycle);
    for (size_t n = 1; n < kPoints / 2 && n * zone_.f0 < zone_.bandLimit; ++n) {
      v_.n = static_cast<double>(n);
      v_.f = n * zone_.f0;
      canvas_.AddSine(v_.f, std::arg(cycle[n]) / (2 * std::numbers::pi) + 0.25,
                      Levels(level, 2 * std::abs(cycle[n]) / kPoints));
    }
  }

  // A carrier and one modulator, drawn as their Bessel sidebands so that nothing aliases.
  void FrequencyModulation() {
    const double carrier = Setting("carrier", "1")(v_), modulator = Setting("modulator", "1")(v_);
    const Signal index = Levels(Setting("index"));
    const Formula level = Setting("level", "1");
    const int sidebands = static_cast<int>(std::ranges::max(index)) + 5;
    for (int k = -sidebands; k <= sidebands; ++k) {
      const double hertz = zone_.f0 * (carrier + k * modulator);
      v_.f = std::abs(hertz);
      if (!canvas_.IsInBand(v_.f)) continue;
      const bool inverted = (hertz < 0) != (k < 0 && k % 2 != 0);
      Signal levels = Levels(level, inverted ? -1 : 1);
      for (size_t i = 0; i < levels.size(); ++i) levels[i] *= std::cyl_bessel_j(std::abs(k), index[i]);
      canvas_.AddSine(v_.f, 0, levels);
    }
  }

  void Noise() {
    const Formula spectrum = Setting("spectrum", "1"), level = Setting("level", "1");
    const auto atFrequency = [&](double hertz) {
      v_.f = hertz;
      v_.n = hertz / zone_.f0;
      return spectrum(v_);
    };
    canvas_.AddNoise(SideSeed(), atFrequency, OverTime(level));
  }

  // Another wave struck on a grid of sixteenth notes, which repeats to fill the loop. A digit is a stroke's strength.
  void Pattern(const std::vector<Recipe>& library) {
    const Recipe& drum = FindRecipe(library, Text("wave"));
    Zone stroke = PlanZones(drum).front();
    stroke.samples = Synthesise(drum, stroke, {});
    MatchLoudness({&stroke});

    std::string steps = Text("steps");
    std::erase(steps, ' ');
    if (steps.empty() || steps.find_first_not_of(".123456789") != steps.npos) {
      throw std::runtime_error("the steps of a pattern are 1 to 9 and .");
    }
    const double level = Setting("level", "1")(v_);
    const auto stepCount = static_cast<size_t>(4 * recipe_.Value("beats"));
    for (size_t step = 0; step < stepCount; ++step) {
      const char mark = steps[step % steps.size()];
      if (mark != '.') canvas_.AddSignal(stroke.samples, step * zone_.loopLength / stepCount, level * (mark - '0') / 9);
    }
  }

  std::string Text(const std::string& name, const std::string& fallback = "") {
    used_.insert(name);
    const auto found = layer_.settings.find(name);
    const std::string& text = found == layer_.settings.end() ? fallback : found->second;
    if (text.empty()) throw std::runtime_error(layer_.method + " needs " + name);
    return text;
  }

  Formula Setting(const std::string& name, const std::string& fallback = "") {
    return {Text(name, fallback), recipe_.definitions};
  }

  Canvas::Curve OverTime(const Formula& formula) {
    return [this, &formula](double time) {
      v_.t = time;
      return formula(v_);
    };
  }

  Signal Levels(const Formula& formula, double gain = 1) {
    if (!formula.DependsOnTime()) return Signal(canvas_.Times().size(), gain * formula(v_));
    Signal levels;
    for (double time : canvas_.Times()) {
      v_.t = time;
      levels.push_back(gain * formula(v_));
    }
    return levels;
  }

  uint64_t SideSeed() const { return seed_ * 4 + static_cast<uint64_t>(2 + recipe_.side); }

  // Of all of a partial's neighbours together, against the partial itself. More would let it fade out now and then.
  static constexpr double kEnsembleLevel = 1.1;

  const Recipe& recipe_;
  const Layer& layer_;
  const Zone& zone_;
  Canvas& canvas_;
  uint64_t seed_;
  Random random_;
  Variables v_;
  std::set<std::string> used_;
};

}  // namespace

Signal Synthesise(const Recipe& recipe, const Zone& zone, const std::vector<Recipe>& library) {
  Canvas canvas(zone);
  for (size_t layer = 0; layer < recipe.layers.size(); ++layer)
    LayerPainter(recipe, layer, zone, canvas).Paint(library);
  return std::move(canvas).Finish(recipe.Value("drive"));
}

}  // namespace qvl::waves
