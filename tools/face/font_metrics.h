#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace qvl::face {

// Measures texts in the editor's font, so that the layout can make room for them.
class FontMetrics {
 public:
  explicit FontMetrics(const std::filesystem::path& path);
  ~FontMetrics();

  // Rounded up, with a little to spare for the differences between the targets' text renderers.
  int Width(std::string_view text, std::string_view style) const;

 private:
  std::vector<unsigned char> file_;
  std::unique_ptr<stbtt_fontinfo> font_;
};

}  // namespace qvl::face
