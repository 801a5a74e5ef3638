/*
 * Shapes a block of raw wave samples into sound, for one voice or for a pair. The pair form runs
 * on the lower voice and draws on both voices' filters and amplitudes; the type picks where the
 * partner's wave joins and what happens between the filters. The envelopes' output blocks are read
 * as they stand, so they must be filled before Process is called.
 */
#include "wavechip/structure.h"

namespace qvl::chip {
namespace {

// A single voice peaks at 1/16, so these bring the limiters' drive and a ring modulator's product to full scale.
constexpr double kClipDrive = 8;
constexpr double kRingGain = 16;

template <typename Function>
Block Each(Function sample) {
  Block out;
  for (int i = 0; i < kBlockSize; ++i) out[i] = sample(i);
  return out;
}

Block Amplify(const Block& gain, const Block& in) {
  return Each([&](int i) { return gain[i] * in[i]; });
}

}  // namespace

Block CZqChipStructure::Process(const Block& wave) { return Amplify(amplitude.out, Filter(wave)); }

Block CZqChipStructure::Process(const Block& w, CZqChipStructure& partner, const Block& p) {
  const Block& c1 = amplitude.out;
  const Block& c2 = partner.amplitude.out;
  const auto dcCut = [&](auto sample) {
    return Each([&](int i) { return partner.filter.DcCut(partner.gain, sample(i)); });
  };
  // The DC cut comes ahead of both filters and uses the partner's filter and gain, even though the
  // lower voice's own filter runs next.
  const auto bothFilters = [&](auto sample) { return Amplify(c2, partner.Filter(Filter(dcCut(sample)))); };
  const auto secondFilter = [&](auto sample) { return partner.Filter(dcCut(sample)); };
  const auto wrapDoubled = [&](double x, double drive) { return filter.Wrap((x + x) * drive); };

  switch (type) {
    case kMixThenFilters: return bothFilters([&](int i) { return c1[i] * w[i] + p[i]; });
    case kClipThenFilters:
      // A voice at its 1/16 peak with a gain of 2 reaches the clipper at 1/16 x 2 x 8 = 1.
      return bothFilters([&](int i) { return filter.HardClip((c1[i] * w[i] + p[i]) * gain * kClipDrive); });
    case kClipBetweenFilters: {
      // The partner's wave joins before the first filter and so passes both. In the wrap and ring
      // types that work between the filters, it skips the first.
      const Block u = Filter(Each([&](int i) { return c1[i] * w[i] + p[i]; }));
      return Amplify(c2, secondFilter([&](int i) { return filter.HardClip(gain * u[i] * kClipDrive); }));
    }
    case kEnvelopeClipBetweenFilters: {
      const Block u = Filter(Each([&](int i) { return gain * w[i] + p[i]; }));
      return Amplify(c2, secondFilter([&](int i) { return filter.HardClip(c1[i] * u[i] * kClipDrive); }));
    }
    case kWrapBetweenFilters: {  // The only pair whose output follows the lower voice's amplitude.
      const Block u = Filter(w);
      return Amplify(c1, secondFilter([&](int i) { return wrapDoubled(c1[i] * u[i] + p[i], gain); }));
    }
    case kEnvelopeWrapBetweenFilters: {
      const Block u = Filter(w);
      return Amplify(c2, secondFilter([&](int i) { return wrapDoubled(gain * u[i] + p[i], c1[i]); }));
    }
    case kRingThenFilters: return bothFilters([&](int i) { return c1[i] * w[i] * kRingGain * p[i]; });
    // The added 1 lets the partner's wave through beside the product: (r + 1) x p = r x p + p.
    case kRingAndCarrierThenFilters: return bothFilters([&](int i) { return (c1[i] * w[i] * kRingGain + 1) * p[i]; });
    case kRingBetweenFilters: {
      const Block u = Filter(w);
      return Amplify(c2, secondFilter([&](int i) { return c1[i] * u[i] * kRingGain * p[i]; }));
    }
    case kRingAndCarrierBetweenFilters: {
      const Block u = Filter(w);
      return Amplify(c2, secondFilter([&](int i) { return (c1[i] * u[i] * kRingGain + 1) * p[i]; }));
    }
    case kFiltersThenRing: {
      const Block u = Filter(w), v = partner.Filter(p);
      return Each([&](int i) { return v[i] * kRingGain * (c1[i] * u[i]) * c2[i]; });
    }
    case kFiltersThenRingAndCarrier: {
      const Block u = Filter(w), v = partner.Filter(p);
      return Each([&](int i) { return (v[i] * kRingGain * (c1[i] * u[i]) + v[i]) * c2[i]; });
    }
    // kSingle lands here too and yields zeros, so a lone voice has to go through the one-argument
    // Process.
    default: return {};
  }
}

}  // namespace qvl::chip
