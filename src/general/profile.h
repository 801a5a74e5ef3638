#pragma once

#include <cstdint>
#include <string>

namespace qvl::GT {

// The user's settings, named by paths such as "View/InvertWheel". Nothing is reported: what cannot be read has its
// default. Call with the UI lock held.
class CIniProfile {
 public:
  // "Vendor/Product".
  void Configure(const std::string& product) { product_ = product; }

  std::string ReadString(const std::string& name, const std::string& defaultText) const;
  void WriteString(const std::string& name, const std::string& text) const;
  // A stored text that is no number reads as 0.
  int32_t ReadInt(const std::string& name, int32_t defaultValue) const;
  void WriteInt(const std::string& name, int32_t value) const { WriteString(name, std::to_string(value)); }

 private:
  std::string product_;
};

CIniProfile& GetIniProfile();

}  // namespace qvl::GT
