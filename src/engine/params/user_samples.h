// The user's own samples, which a sample part plays, and the edit that gives a part one. The instrument records and
// loads none, so the list is empty unless its owner places one there. Domain lock.
#pragma once

#include <vector>

#include "wavechip/wave_records.h"

namespace qvl {

struct EditContext;

// A region of wave memory: the record's addresses count from the start of its bank of 32 MiB.
struct UserSample {
  chip::SampleRecord record;
  int bank = 0;  // In MiB, as the wave images' bases are.
};

class UserSamples {
 public:
  // Numbered from 1.
  int Add(const UserSample& sample) {
    samples_.push_back(sample);
    return static_cast<int>(samples_.size());
  }
  const UserSample* Find(int number) const {
    return number >= 1 && number <= std::ssize(samples_) ? &samples_[number - 1] : nullptr;
  }

 private:
  std::vector<UserSample> samples_;
};

// Of one part.
class PartSampleEdit {
 public:
  PartSampleEdit(EditContext& context, int kind, int part) : context_(context), kind_(kind), part_(part) {}

  // False, and nothing changes, when there is no such sample.
  bool AssignSample(int number);
  // Tells the voices that the part's sample has changed.
  void PostChange() const;
  // The sample that the part plays, if any.
  const UserSample* QueryWaveInfo() const;

 private:
  EditContext& context_;
  int kind_;
  int part_;
};

}  // namespace qvl
