// The setting holds a count, and then for each value its path, 1 for a text or 0 for a number, and that text or number.
#include "general/numbers.h"
#include "general/profile.h"
#include "uiframework/buffers/module_context.h"

namespace qvl {
namespace {

constexpr char kSetting[] = "BufferObject/Value";

struct Entry {
  std::string path;
  bool isText;
  std::string content;
};

std::optional<std::vector<Entry>> ReadEntries() {
  std::vector<std::string> items;
  GT::ParseStringList(GT::GetIniProfile().ReadString(kSetting, "0"), items);
  if (items.empty() || std::ssize(items) != 3 * int64_t{GT::ParseInt(items[0])} + 1) return std::nullopt;
  std::vector<Entry> entries;
  for (size_t at = 1; at < items.size(); at += 3)
    entries.push_back({items[at], GT::ParseInt(items[at + 1]) != 0, items[at + 2]});
  return entries;
}

void WriteEntries(const std::vector<Entry>& entries) {
  std::string text = std::to_string(entries.size());
  for (const auto& [path, isText, content] : entries) text += ',' + path + (isText ? ",1," : ",0,") + content;
  GT::GetIniProfile().WriteString(kSetting, entries.empty() ? text + ',' : text);
}

}  // namespace

bool CZelModuleContext::StoreValue(const CZelValue& value) {
  const bool isText = !value.GetDefinition().IsNumber();
  const Entry entry{value.GetPath(), isText, isText ? GT::Trim(value.GetString()) : std::to_string(value.GetNumber())};
  auto entries = ReadEntries();
  // Such a text would not read back, and would take the whole list with it.
  if (!entries || entry.content.empty() || entry.content.find(',') != std::string::npos) return false;
  const auto found = std::ranges::find(*entries, entry.path, &Entry::path);
  (found == entries->end() ? entries->emplace_back() : *found) = entry;
  WriteEntries(*entries);
  return true;
}

bool CZelModuleContext::RestoreStoredValues() {
  auto entries = ReadEntries();
  if (!entries) return false;
  std::erase_if(*entries, [this](const Entry& entry) { return !FindValue(entry.path); });
  for (const auto& [path, isText, content] : *entries) {
    isText ? FindValue(path)->SetString(content) : FindValue(path)->SetNumberClamped(GT::ParseInt(content));
  }
  WriteEntries(*entries);
  return true;
}

}  // namespace qvl
