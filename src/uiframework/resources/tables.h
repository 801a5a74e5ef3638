// Lists of numbers and of texts. Neither is ever empty, and an index outside a table means its nearer end.
#pragma once

#include "uiframework/resources/resource.h"

namespace qvl {

// "1,2,3", or "0|1,2|3|4" where several numbers share an index and the first of them stands for it.
class CZelIntegerTable final : public CZelResource {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;

  int32_t GetCount() const { return static_cast<int32_t>(rows_.size()); }
  const std::vector<int32_t>& GetEntry(int32_t index) const { return rows_[std::clamp(index, 0, GetCount() - 1)]; }
  int32_t GetNumber(int32_t index) const { return GetEntry(index).front(); }
  // The count, for a number that the table lacks.
  int32_t GetIndex(int32_t number) const;

 private:
  std::string Append(const std::string& text);

  std::vector<std::vector<int32_t>> rows_;
};

class CZelStringTable final : public CZelResource {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;

  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  const std::vector<std::string>& GetEntries() const { return entries_; }
  const std::string& GetEntry(int32_t index) const { return entries_[std::clamp(index, 0, GetCount() - 1)]; }

 private:
  std::vector<std::string> entries_;
};

}  // namespace qvl
