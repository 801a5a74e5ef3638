// The writers of fixed coefficient sets.
#include "effects/writers/block_access.h"
#include "effects/writers/curves.h"

namespace qvl::fx {

// The enhancer: a high-pass at 6.5 kHz and a low-pass at 7 kHz.
void CDspBlockAccess::WriteFixedCoefSet6(const CoefList<6>& coefs) const {
  // Both triples have unity gain in their pass band: (32768 + 10944) / 2 = 21856 for the
  // high-pass, and 2 * 11553 + 9661 = 32767 for the low-pass.
  WriteCoefs(coefs, Words<6>{21856, -21856, 10944, 11553, 11553, 9661});
}

// The two formants of a vowel.
void CDspBlockAccess::WriteFixedCoefSet8(const CoefList<8>& coefs, int vowel) const {
  // Every word is a multiple of 256, a whole number of 128ths: 9984 is 39 * 256.
  static constexpr Table<5, Words<8>> kVowels = {{{
      {9984, 7936, 12288, 32512, 17664, 9728, 12288, 4608},
      {5376, 15360, 12288, 16384, 23040, 11776, 17152, 11264},
      {2816, 14336, 12288, 16384, 32256, 13824, 15616, 7936},
      {5376, 11008, 21760, 15360, 5120, 4864, 13568, 11264},
      {1536, 8192, 12288, 9984, 8960, 3584, 12288, 8192},
  }}};
  WriteCoefs(coefs, kVowels[vowel]);
}

void CDspBlockAccess::WriteFixedCoefSet9(const CoefList<9>& coefs) const {
  // Two equal high-pass sections, with 25344 = (32768 + 17920) / 2. Then 93 and 32674 add up to
  // 32767, as the gain and pole of a smoother with unity gain at DC do.
  WriteCoefs(coefs, Words<9>{25344, -25344, 17920, 25344, -25344, 17920, 93, 32674, 23777});
}

// Three word lengths of the lo-fi chain, each at three sample rates.
void CDspBlockAccess::WriteFixedCoefSet10Shifted(const CoefList<10>& coefs, int type) const {
  // From row to row the first five bytes lose four bits in their product (2^26, 2^22, 2^18) and
  // the last three gain four (2^10, 2^14, 2^18), so a whole row always multiplies to 2^36. The
  // rounding offsets grow by the same four bits.
  static constexpr Table<3, Words<8>> kQuantiserBytes = {{{
      {1, 64, 64, 128, 128, 16, 8, 8},
      {1, 4, 64, 128, 128, 64, 32, 8},
      {1, 1, 16, 128, 128, 128, 128, 16},
  }}};
  static constexpr Table<3> kRoundingOffsets = {{1, 16, 256}};
  // The type, from 0 to 8, holds the word length in its quotient by three and the rate in its
  // remainder: type 5 takes row 1, writes 8192 as the ninth word and 16 as the tenth.
  for (int i = 0; i < 8; ++i) WriteCoef(coefs[i], 256 * kQuantiserBytes[type / 3][i]);
  WriteCoef(coefs[8], 4096 * (type % 3));
  WriteCoef(coefs[9], kRoundingOffsets[type / 3]);
}

void CDspBlockAccess::WriteFixedCoefSet18Neg(const CoefList<19>& coefs) const {
  // The first word is minus one in Q15, where the next set has a quarter, 8192. The two low-passes
  // of 1343, 1343, 30080 have unity gain at DC: 2 * 1343 + 30080 = 32766.
  WriteCoefs(coefs, Words<19>{-32768, 1343, 1343, 30080, 1343, 1343, 30080, 7423, 7423, 17920, 7964, -7964, 30951,
                              11553, 11553, 9661, 26718, -29433, 8765});
}

void CDspBlockAccess::WriteFixedCoefSet18Quarter(const CoefList<19>& coefs) const {
  // The words 32767, 0, 0 leave a section open in the place where the set above repeats its first
  // low-pass.
  WriteCoefs(coefs, Words<19>{8192, 1343, 1343, 30080, 1343, 1343, 30080, 32767, 0, 0, 23845, -17963, 9240, 7423, 7423,
                              17920, 16268, -32536, 32304});
}

void CDspBlockAccess::WriteFixedCoefSet19(const CoefList<19>& coefs) const {
  // The sections around the pole 31744 are complementary: the high-pass gain 32256 and the
  // low-pass gain 512 add up to 32768.
  WriteCoefs(coefs, Words<19>{32512, -32768, 32512, 30464, -30464, 28416, 4608, 4608, 23552, 32256, -32256, 31744, 512,
                              512, 512, 31744, 17408, 17408, -2304});
}

void CDspBlockAccess::WriteFixedCoefSet21(const CoefList<21>& coefs) const {
  WriteCoefs(coefs, Words<21>{256,   512,  32000, -32000, 31232, 512, 4608, 4608,  23552,  32256, -32256,
                              31744, 3328, 3328,  26112,  32512, 0,   0,    25344, -25344, 17920});
}

// The isolator's crossovers: each biquad twice.
void CDspBlockAccess::WriteFixedCoefSetByRate(const CoefList<40>& coefs) const {
  // The words are b0, b1, b2, a1 / 2, a2, with b1 whole in the low-passes but halved in the
  // high-passes. At 3.5 kHz the low-pass has 1484 + 2968 + 1484 = 5936 over 32768 - 2 * 21412 +
  // 15996 = 5940, unity at DC.
  static constexpr Words<5> kBiquads[] = {
      {26, 51, 26, 31452, -30240},            // Low-pass, 400 Hz
      {31478, -31478, 31478, 31452, -30240},  // High-pass, 400 Hz
      {1484, 2968, 1484, 21412, -15996},      // Low-pass, 3.5 kHz
      {22896, -22896, 22896, 21412, -15996},  // High-pass, 3.5 kHz
  };
  // Sections 0 and 1 take the first row, 2 and 3 the second, and so on: section 5 starts at word
  // 25 and takes row 2.
  for (size_t i = 0; i < 8; ++i) WriteCoefs(std::span(coefs).subspan(5 * i), kBiquads[i / 2]);
}

void CDspBlockAccess::WriteFilterTypeSet6(const CoefList<4>& coefs, int type) const {
  static constexpr Table<6> kGains = {{4096, 4096, 4096, 8192, 8192, 12288}};
  const bool dark = type == 2 || type == 4;
  WriteCoef(coefs[0], kGains[type]);
  // The dark filter passes DC at 2 * 7326 + 17916 = 32568, close to the 32512 of the plain gain,
  // so the two kinds match in level.
  WriteSection({coefs[1], coefs[2], coefs[3]}, dark ? Words<3>{7326, 7326, 17916} : Words<3>{32512, 0, 0});
}

// A compressor's gain curve, as a cubic from its constant term up: from no compression to a limiter.
void CDspBlockAccess::WriteCoefQuad(const CoefList<4>& coefs, int ratio) const {
  // The four terms of a row add up to 8192 within one unit, so all curves meet where the variable
  // is one: 5651 + 7466 - 8084 + 3159 = 8192. The first row is constant and the last proportional
  // to the variable. Keep the sum when changing a row.
  static constexpr Table<14, Words<4>> kCurves = {{{
      {8192, 0, 0, 0},
      {5651, 7466, -8084, 3159},
      {4039, 11336, -11750, 4567},
      {2932, 13263, -12993, 4990},
      {2053, 14402, -13862, 5599},
      {1534, 14538, -13259, 5380},
      {1205, 14196, -11636, 4427},
      {740, 13543, -9958, 3868},
      {456, 12752, -8619, 3602},
      {309, 11840, -6554, 2597},
      {184, 10858, -4960, 2110},
      {108, 10069, -3437, 1452},
      {41, 9193, -1849, 807},
      {0, 8192, 0, 0},
  }}};
  WriteCoefs(coefs, kCurves[ratio]);
}

void CDspBlockAccess::WriteRateCoefPairs(const CoefList<4>& coefs) const {
  // Each pair is a gain and a pole that add up to 32767, for unity gain at DC.
  WriteCoefs(coefs, Words<4>{232, 32535, 232, 32535});
}

void CDspBlockAccess::WriteRateRow3(const CoefList<3>& coefs) const {
  WriteCoefs(coefs, Words<3>{5936, 14860, -11888});
}

// The list: a one-pole's three words (the second is not written), a source address word and two taps.
void CDspBlockAccess::WriteRateRowWithAddresses(const CoefList<6>& list) const {
  WriteCoef(list[0], 8263);
  WriteCoef(list[2], 24504);
  // These offsets are used as they stand, whereas the reverbs' tap layouts pass theirs through
  // ScaleTimeToRate.
  CopyAddressWithOffset(list[4], list[3], 44);
  CopyAddressWithOffset(list[5], list[3], 165);
}

void CDspBlockAccess::WriteRateCoefWithFlag(const CoefList<2>& coefs, int index) const {
  // Index 3 repeats the coefficient of index 0 and differs from it only in turning the switch on.
  WriteCoef(coefs[0], Table<4>{{844, 1140, 1976, 844}}[index]);
  WriteCoefSwitch(coefs[1], index == 3);
}

// The list: 8 coefficients, 2 source address words, 2 taps on each, 3 coefficients.
void CDspBlockAccess::WriteRotarySet(const CoefList<17>& list) const {
  // A high-pass biquad with b1 and a1 halved, then a first-order low-pass with unity gain at DC: 2
  // * 4110 + 24546 = 32766.
  WriteCoefs(list, Words<8>{31218, -31218, 31218, 30575, -30953, 4110, 4110, 24546});
  CopyAddressWithOffset(list[10], list[8], 169);
  CopyAddressWithOffset(list[11], list[8], 1241);
  CopyAddressWithOffset(list[12], list[9], 452);
  CopyAddressWithOffset(list[13], list[9], 1637);
  WriteCoefs(std::span(list).last<3>(), Words<3>{183, 183, 220});
}

// The list: 43 coefficients, 3 source address words, 4 taps, 4 coefficients.
void CDspBlockAccess::WriteRotarySetB(const CoefList<54>& list) const {
  // Two single words, four biquads, one single word and four more biquads: 2 + 20 + 1 + 20 = 43.
  // The biquads end in a1 / 2 and a2; the low-passes keep b1 whole (898 = 2 * 449), while the
  // peaking ones halve it, so that it mirrors a1 / 2, as in -28343 and 28343.
  static constexpr Words<43> kFilters = {
      3373,  934,    449,    898,    449,   27917, -24861, 2853,   5706,  2853, 25176, -28997, 4651,   0,     -4651,
      27976, -23462, 30838,  -28343, 26959, 28343, -25029, 234,    449,   898,  449,   27917,  -24861, 16519, -32287,
      31582, 32287,  -31852, 856,    0,     -856,  32188,  -31690, 16384, 0,    0,     0,      0};
  WriteCoefs(list, kFilters);
  CopyAddressWithOffset(list[46], list[43], 115);
  CopyAddressWithOffset(list[47], list[44], 115);
  CopyAddressWithOffset(list[48], list[45], 27);
  CopyAddressWithOffset(list[49], list[45], 27);
  WriteCoefs(std::span(list).last<4>(), Words<4>{722, 722, 992, 371});
}

void CDspBlockAccess::WriteRotaryMixRow(const CoefList<6>& coefs, int spread) const {
  struct Row {
    int firstPhase, secondPhase, own, crossed;
  };
  // The second phase is 16384 ahead of the first and wraps at 16 bits: 19114 + 16384 = 35498
  // becomes -30038. As the spread grows, the crossed gain falls about twice as fast as the own
  // gain rises, down to 0 in the last row.
  static constexpr Table<11, Row> kRows = {{{
      {0, 16384, 18020, 29488},
      {5461, 21845, 19496, 26540},
      {8192, 24576, 20968, 23592},
      {10922, 27306, 22444, 20640},
      {13653, 30037, 23920, 17692},
      {16384, -32768, 25392, 14744},
      {19114, -30038, 26868, 11796},
      {21845, -27307, 28344, 8844},
      {24576, -24576, 29816, 5896},
      {27306, -21846, 31292, 2948},
      {-32768, -16384, 32764, 0},
  }}};
  const Row& row = kRows[spread];
  // The gains go out as own, crossed, crossed, own, which treats both sides alike.
  WriteCoefs(coefs, Words<6>{row.firstPhase, row.secondPhase, row.own, row.crossed, row.crossed, row.own});
}

}  // namespace qvl::fx
