/*
 * Lets one index switch the bitmaps, text writers and colours of many controls. A reference first
 * tries its text as a resource or colour, and otherwise keeps it as a list name. Bind then hands
 * the address of its resource to the root panel's proxies, and UpdateFromValues writes the chosen
 * entry through that address. A proxy's lists must therefore have been read before a control binds
 * to them.
 */
#include "uiframework/controls/resource_proxy.h"

#include "general/token_list.h"
#include "uiframework/controls/proxy_reference.h"
#include "uiframework/resources/resource_manager.h"
#include "uiframework/views/root_panel.h"

namespace qvl {
namespace {

template <typename Resource>
bool Parse(const std::string& name, Resource*& resource) {
  return (resource = FindResource<Resource>(name)) != nullptr;
}

bool Parse(const std::string& text, GT::CColor& color) { return GT::ParseColor(text, color); }

// A null bitmap passes, so an attribute that was not given is no error. Only bitmaps need
// acquiring.
bool Load(CZelBitmap* bitmap) { return !bitmap || bitmap->Acquire(); }
bool Load(const CZelTextWriter*) { return true; }
bool Load(GT::CColor) { return true; }

}  // namespace

template <typename T>
void CZelProxyReference<T>::Read(const std::string& text) {
  given_ = !text.empty();
  // Text that does not parse raises no error yet; a wrong name shows up in Bind.
  listName_ = Parse(text, resource_) ? "" : text;
}

template <typename T>
bool CZelProxyReference<T>::Bind(CZelView& user) {
  if (listName_.empty()) return Load(resource_);
  // Without any proxy a colour can do with its default; a bitmap or a writer has none.
  bool bound = !std::is_pointer_v<T>;
  // Success does not end the loop: with two proxies, both must know the list, and the reference is
  // registered with each.
  for (const auto& control : user.GetRootPanel().GetControls()) {
    if (control->GetTypeName() != CZelResourceProxyControl::kTypeName) continue;
    bound = static_cast<CZelResourceProxyControl&>(*control).AddUser(listName_, resource_);
    if (!bound) break;
  }
  return bound;
}

// The member templates are defined in this source file, so other files can link only against the
// types instantiated here.
template class CZelProxyReference<CZelBitmap*>;
template class CZelProxyReference<CZelTextWriter*>;
template class CZelProxyReference<GT::CColor>;

// A list's name and its entries, separated by slashes.
template <typename T>
attr::Rule CZelResourceProxyControl::ListRule(std::string_view tag, const char* badEntry) {
  return {tag, [=, this](const std::string& text) -> std::string {
            const GT::CTokenList parts(text, '/', true);
            // Demands a name and at least one entry, as in "name/a/b". AddUser takes the front
            // entry and relies on there being one.
            if (parts.GetCount() < 2) return std::string(tag) + " is invalid.";
            const auto [list, isNew] = std::get<Lists<T>>(lists_).try_emplace(parts.GetToken(0));
            if (!isNew) return std::string(tag) + " is duplicated.";
            for (int part = 1; part < parts.GetCount(); ++part) {
              if (!Parse(parts.GetToken(part), list->second.entries.emplace_back())) return badEntry;
            }
            return {};
          }};
}

bool CZelResourceProxyControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {attr::Expression("index", index_),
                         ListRule<CZelBitmap*>("bitmapRefs", "Unable to find bitmap in bitmapRefs."),
                         ListRule<CZelTextWriter*>("textWriterRefs", "Unable to find text writer in textWriterRefs."),
                         ListRule<GT::CColor>("colorRefs", "color is invalid.")}) &&
         (!index_.GetText().empty() || ReportError("index must be specified."));
}

bool CZelResourceProxyControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  return Bind(index_) || ReportError("Unable to interpret index.", index_.GetText());
}

template <typename T>
bool CZelResourceProxyControl::AddUser(const std::string& listName, T& user) {
  auto& lists = std::get<Lists<T>>(lists_);
  const auto found = lists.find(listName);
  if (found == lists.end()) return false;
  auto& [entries, users] = found->second;
  // Entries are loaded when the list gains its first user, so a list nobody uses loads no bitmaps.
  if (users.empty() && !std::ranges::all_of(entries, [](T entry) { return Load(entry); }))
    return ReportError("Unable to create bitmap.");
  users.push_back(&user);
  // The user starts with the first entry until UpdateFromValues next applies the index.
  user = entries.front();
  return true;
}

void CZelResourceProxyControl::UpdateFromValues() {
  const auto switchUsers = [index = Evaluate(index_)](auto& lists) {
    for (auto& [name, list] : lists) {
      // The index is limited by each list's own size, so lists of different lengths can share it.
      for (auto* user : list.users) *user = list.entries[ClampIndex(index, static_cast<int32_t>(list.entries.size()))];
    }
  };
  std::apply([&](auto&... lists) { (switchUsers(lists), ...); }, lists_);
  // Users are changed through bare pointers and are not told, so the whole panel is redrawn.
  GetRootPanel().Invalidate();
}

}  // namespace qvl
