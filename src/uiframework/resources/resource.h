#pragma once

#include "uiframework/definitions/attribute_reader.h"

namespace qvl {

// Something that the definitions declare by name, and that all instances share. Call with the UI lock held.
class CZelResource : public IZelErrorSource {
 public:
  CZelResource() = default;
  CZelResource(const CZelResource&) = delete;
  CZelResource& operator=(const CZelResource&) = delete;
  virtual ~CZelResource() = default;

  const std::string& GetName() const { return name_; }
  // Takes the attributes that it knows out of the list.
  virtual bool ReadDefinition(CZelAttributes& attributes) {
    return ReadAttributes(attributes, *this, {attr::Text("name", name_)});
  }

 private:
  std::string DescribeForErrors() const override { return name_; }

  std::string name_;
};

}  // namespace qvl
