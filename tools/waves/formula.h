#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qvl::waves {

// What a formula can refer to. data/waves/README.md describes each.
struct Variables {
  double key = 60, f0 = 0, side = 0;
  double n = 1, f = 0, rand = 0, rand2 = 0;
  double t = 0, x = 0;
};

// Named formulas, as text. They are expanded where they are used, so they see that place's variables.
using Definitions = std::map<std::string, std::string, std::less<>>;

// An arithmetic expression of a recipe.
class Formula {
 public:
  using Function = std::function<double(const Variables&)>;

  // Throws std::runtime_error when the text is no formula.
  Formula(std::string_view text, const Definitions& definitions);

  double operator()(const Variables& variables) const { return function_(variables); }
  bool DependsOnTime() const { return dependsOnTime_; }

 private:
  bool dependsOnTime_ = false;
  Function function_;
};

}  // namespace qvl::waves
