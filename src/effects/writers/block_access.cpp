/*
 * Turns a block's local coefficient, address-word and delay-region numbers into global ones and
 * passes the words to the driver. The switches, one-hot sets and polarities all come down to
 * WriteCoef, while the mixer's parameter words go to the driver under the number given.
 * LoadAddressWords has to run before CopyAddressWithOffset, which starts from an address that is
 * already there.
 */
#include "effects/writers/block_access.h"

#include "effects/writers/curves.h"

namespace qvl::fx {

void CDspBlockAccess::WriteCoef(int coef, int word) const { driver_.WriteCoef(block_.coefs.ToGlobal(coef), word); }

// A list may go on, beyond its coefficients, with numbers that the caller deals with.
void CDspBlockAccess::WriteCoefs(std::span<const int> coefs, std::span<const int> words) const {
  // The number of words decides, so `coefs` may be longer but must not be shorter, or the loop
  // would read past its end.
  for (size_t i = 0; i < words.size(); ++i) WriteCoef(coefs[i], words[i]);
}

void CDspBlockAccess::WriteSection(SectionCoefs coefs, const Words<3>& words) const {
  WriteCoefs(CoefList<3>{coefs.b0, coefs.b1, coefs.a1}, words);
}

void CDspBlockAccess::WriteCoefShifted(int coef, int word, int shiftCode) const {
  driver_.WriteCoefShifted(block_.coefs.ToGlobal(coef), word, shiftCode);
}

void CDspBlockAccess::WriteDelayAddress(int index, int address) const {
  driver_.WriteDelayAddress(block_.addresses.ToGlobal(index), block_.region.ToGlobal(address));
}

void CDspBlockAccess::CopyAddressWithOffset(int destination, int source, int offset) const {
  const int address = driver_.ReadDelayAddress(block_.addresses.ToGlobal(source));
  // The address that was read is already global, so the offset is added without going through the
  // region again.
  driver_.WriteDelayAddress(block_.addresses.ToGlobal(destination), address + offset);
}

void CDspBlockAccess::LoadAddressWords(std::span<const AddressWord> words) const {
  // Everything is cleared first, so a second call wipes what an earlier one loaded. Words that
  // belong together must come in one call.
  for (int i = 0; i < block_.addresses.count; ++i) driver_.WriteAddressWord(block_.addresses.base + i, 0);
  for (const AddressWord& word : words) {
    driver_.WriteAddressWord(block_.addresses.ToGlobal(word.index), block_.region.ToGlobal(word.address));
  }
}

void CDspBlockAccess::LoadAddressWords(std::initializer_list<AddressWord> words) const {
  LoadAddressWords(std::span(words.begin(), words.size()));
}

void CDspBlockAccess::WriteParamLevel(int word, int level) const { driver_.WriteParamWord(word, LevelCurve(level)); }

void CDspBlockAccess::WriteParamSwitch(int word, bool on) const { driver_.WriteParamWord(word, on ? kHalfWord : 0); }

void CDspBlockAccess::WriteCoefZero(int coef) const { WriteCoefSwitch(coef, false); }

void CDspBlockAccess::WriteCoefHalf(int coef) const { WriteCoefSwitch(coef, true); }

void CDspBlockAccess::WriteCoefSwitch(int coef, bool on) const { WriteCoef(coef, on ? kHalfWord : 0); }

void CDspBlockAccess::WriteCoefSwitchPair(int whenOn, int whenOff, bool on) const {
  WriteCoefSwitch(whenOn, on);
  WriteCoefSwitch(whenOff, !on);
}

void CDspBlockAccess::WriteOneHot(std::span<const int> coefs, int choice) const {
  for (int i = 0; i < std::ssize(coefs); ++i) WriteCoefSwitch(coefs[i], i == choice);
}

void CDspBlockAccess::WriteCoefPolarity(int coef, bool inverted) const {
  WriteCoef(coef, inverted ? -kHalfWord : kHalfWord);
}

void CDspBlockAccess::WriteRateCoefSwitch(int fade, int direction) const {
  constexpr int kRampStep = 149;  // Full scale in 5 ms.
  // Any other direction leaves the word as it was.
  if (direction == 0 || direction == 1) WriteCoef(fade, direction == 0 ? kRampStep : -kRampStep);
}

// A state other than 0 or 1 writes nothing, and the four words keep their last setting.
void CDspBlockAccess::WriteFourWaySwitch(const CoefList<4>& coefs, int state) const {
  if (state == 0) WriteCoefs(coefs, Words<4>{0, 8192, 0, 16384});
  if (state == 1) WriteCoefs(coefs, Words<4>{8192, 0, 16384, 18022});
}

}  // namespace qvl::fx
