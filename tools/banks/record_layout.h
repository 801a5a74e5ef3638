#pragma once

#include <cstdint>
#include <string_view>

#include "schema/editor_model.h"

namespace qvl::banks {

using Record = std::vector<uint8_t>;

// One struct of the editor, such as the third tone, and where a patch record keeps it.
struct Leaf {
  // The value whose name, without its family's prefix, is this; null when there is none.
  const schema::EditorValue* Find(std::string_view name) const;

  // In wire units.
  int Get(const Record& record, const schema::EditorValue& value) const;
  void Set(Record& record, const schema::EditorValue& value, int number) const;
  void SetText(Record& record, std::string text) const;

  const schema::EditorStruct* group;
  int instance;
  size_t offset;
};

// The editor's model must outlive it.
class RecordLayout {
 public:
  explicit RecordLayout(const schema::EditorModel& editor);

  const Leaf& At(std::string_view path, int instance = 0) const;
  // Of the effect type with this token, among the structs below `path`; null when there is none.
  const Leaf* FindType(std::string_view path, std::string_view token) const;

  Record Initial() const;
  // The record's values and names as a host would save them.
  std::vector<uint8_t> Chunk(const Record& record) const;

 private:
  std::vector<Leaf> leaves_;
  size_t size_ = 0;
};

}  // namespace qvl::banks
