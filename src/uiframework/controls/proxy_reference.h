#pragma once

#include "uiframework/resources/text_writer.h"
#include "uiframework/views/view.h"

namespace qvl {

// A control's attribute that names a resource (or spells out a colour), or else names a list of the root panel's
// "resourceProxy", which then keeps the reference pointing at the list's current entry. It must not move once it is
// bound.
template <typename T>
class CZelProxyReference {
 public:
  CZelProxyReference() = default;
  explicit CZelProxyReference(T initial) : resource_(initial) {}

  // While reading.
  void Read(const std::string& text);
  attr::Rule Rule(std::string_view tag) {
    return attr::Take(tag, [this](const std::string& text) { Read(text); });
  }
  bool IsGiven() const { return given_; }

  // While creating. Also loads a bitmap. True for an attribute that was not given; false for a name that leads nowhere.
  bool Bind(CZelView& user);

  const T& Get() const { return resource_; }
  const T& operator->() const { return resource_; }

 private:
  T resource_{};
  std::string listName_;
  bool given_ = false;
};

using CZelBitmapReference = CZelProxyReference<CZelBitmap*>;
using CZelTextWriterReference = CZelProxyReference<CZelTextWriter*>;
using CZelColorReference = CZelProxyReference<GT::CColor>;

}  // namespace qvl
