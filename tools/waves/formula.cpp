/*
 * Turns the text of a formula into nested function objects, once, so that evaluating it later
 * needs no parsing. Each level of the parser takes its operands from the next tighter one and
 * joins them with Combine, while names lead to a definition, to pick or to the table of built-ins.
 * All levels share the unread rest of the text, and nested parsers also share the flag that tells
 * whether time is read. Faults in the text surface as exceptions while parsing.
 */
#include "waves/formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace qvl::waves {
namespace {

using Function = Formula::Function;
using V = const Variables&;

constexpr double kMiddleC = 261.6255653;
// exp(-6.9078) is a thousandth, so "fall" has dropped by 60 dB when t reaches its argument.
constexpr double kSixtyDecibels = 6.907755279;  // As a natural logarithm.
constexpr int kDeepestDefinition = 16;

// `evaluate` takes two arguments whatever the count; Named passes 0 for those that are absent.
struct Builtin {
  std::string_view name;
  size_t argumentCount;
  bool readsTime;
  double (*evaluate)(V v, double a, double b);
};

// An entry whose code uses v.t must set readsTime, or DependsOnTime would answer wrongly for
// formulas that use it.
constexpr Builtin kBuiltins[] = {
    {"key", 0, false, [](V v, double, double) { return v.key; }},
    {"f0", 0, false, [](V v, double, double) { return v.f0; }},
    {"side", 0, false, [](V v, double, double) { return v.side; }},
    {"n", 0, false, [](V v, double, double) { return v.n; }},
    {"odd", 0, false, [](V v, double, double) { return std::fmod(v.n, 2); }},
    {"f", 0, false, [](V v, double, double) { return v.f; }},
    {"rand", 0, false, [](V v, double, double) { return v.rand; }},
    {"rand2", 0, false, [](V v, double, double) { return v.rand2; }},
    {"t", 0, true, [](V v, double, double) { return v.t; }},
    {"x", 0, false, [](V v, double, double) { return v.x; }},
    {"sin", 1, false, [](V, double turns, double) { return std::sin(2 * std::numbers::pi * turns); }},
    {"abs", 1, false, [](V, double a, double) { return std::abs(a); }},
    {"sqrt", 1, false, [](V, double a, double) { return std::sqrt(a); }},
    {"tanh", 1, false, [](V, double a, double) { return std::tanh(a); }},
    {"floor", 1, false, [](V, double a, double) { return std::floor(a); }},
    {"frac", 1, false, [](V, double a, double) { return a - std::floor(a); }},
    {"min", 2, false, [](V, double a, double b) { return std::min(a, b); }},
    {"max", 2, false, [](V, double a, double b) { return std::max(a, b); }},
    {"cents", 1, false, [](V, double a, double) { return std::exp2(a / 1200); }},
    {"tilt", 1, false, [](V v, double power, double) { return std::pow(v.f0 / kMiddleC, power); }},
    {"comb", 1, false, [](V v, double place, double) { return std::sin(std::numbers::pi * v.n * place); }},
    {"fall", 1, true, [](V v, double time, double) { return std::exp(-kSixtyDecibels * v.t / time); }},
    {"rise", 1, true, [](V v, double time, double) { return 1 - std::exp(-3 * v.t / time); }},
    {"burst", 2, true,
     [](V v, double start, double time) { return v.t < start ? 0 : std::exp(-kSixtyDecibels * (v.t - start) / time); }},
    {"lowpass", 2, false,
     [](V v, double corner, double poles) { return 1 / std::sqrt(1 + std::pow(v.f / corner, 2 * poles)); }},
    {"highpass", 2, false,
     [](V v, double corner, double poles) { return 1 / std::sqrt(1 + std::pow(corner / v.f, 2 * poles)); }},
    {"formant", 2, false,
     [](V v, double centre, double width) { return 1 / (1 + std::pow(2 * (v.f - centre) / width, 2)); }},
};

// The operands are captured by value, so the result owns all it needs. Comparisons come out as 1
// or 0.
template <typename Operation>
Function Combine(const Function& left, const Function& right, Operation operation) {
  return [=](V v) { return static_cast<double>(operation(left(v), right(v))); };
}

// Recursive descent, from the loosest binding to the tightest: < and >, + and -, * and /, sign, ^.
class Parser {
 public:
  Parser(std::string_view text, const Definitions& definitions, bool& readsTime, int depth)
      : whole_(text), rest_(text), definitions_(definitions), readsTime_(readsTime), depth_(depth) {}

  Function Parse() {
    // The formula itself has depth 0, so 16 nested definitions pass and a 17th fails. This is what
    // ends a circular definition.
    if (depth_ > kDeepestDefinition) Fail("a definition refers to itself");
    Function result = Comparison();
    SkipBlanks();
    if (!rest_.empty()) Fail("unexpected text");
    return result;
  }

 private:
  // Comparisons do not chain: in "1 < 2 < 3" the second sign is left over, and Parse rejects it.
  Function Comparison() {
    Function left = Sum();
    if (Take('<')) return Combine(left, Sum(), std::less());
    if (Take('>')) return Combine(left, Sum(), std::greater());
    return left;
  }

  // Looping instead of recursing groups from the left: 8 - 3 - 2 is 3.
  Function Sum() {
    for (Function left = Product();;) {
      if (Take('+')) {
        left = Combine(left, Product(), std::plus());
      } else if (Take('-')) {
        left = Combine(left, Product(), std::minus());
      } else {
        return left;
      }
    }
  }

  Function Product() {
    for (Function left = Power();;) {
      if (Take('*')) {
        left = Combine(left, Power(), std::multiplies());
      } else if (Take('/')) {
        left = Combine(left, Power(), std::divides());
      } else {
        return left;
      }
    }
  }

  // A sign binds looser than ^, so -2^2 is -4. The exponent is again a Power, so 2^3^2 is 2^9 =
  // 512 and 2^-1 is allowed.
  Function Power() {
    if (Take('-')) return [operand = Power()](V v) { return -operand(v); };
    Function base = Operand();
    return Take('^') ? Combine(base, Power(), [](double a, double b) { return std::pow(a, b); }) : base;
  }

  Function Operand() {
    if (Take('(')) {
      Function inner = Comparison();
      Expect(')');
      return inner;
    }
    // Letters are caught before from_chars, which would otherwise read "inf" and "nan" as numbers.
    // The cast matters because isalpha is undefined for negative values.
    if (!rest_.empty() && std::isalpha(static_cast<unsigned char>(rest_[0]))) return Named();
    double value = 0;
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    if (error != std::errc()) Fail("a value is missing");
    rest_.remove_prefix(end - rest_.data());
    return [value](V) { return value; };
  }

  Function Named() {
    const auto end = std::find_if_not(rest_.begin(), rest_.end(), [](unsigned char c) { return std::isalnum(c); });
    const std::string_view name(rest_.begin(), end);
    rest_.remove_prefix(name.size());
    // Definitions win over built-ins of the same name and take no arguments. Each is parsed as a
    // whole, as if in brackets: with a defined as "1 + 2", a * 3 is 9.
    if (const auto defined = definitions_.find(name); defined != definitions_.end()) {
      return Parser(defined->second, definitions_, readsTime_, depth_ + 1).Parse();
    }

    std::vector<Function> arguments;
    if (Take('(')) {
      do arguments.push_back(Comparison());
      while (Take(','));
      Expect(')');
    }
    if (name == "pick") {
      // n counts from 1: pick(5, 7) is 5 for n = 1, 7 for n = 2 and 0 for n = 3.
      return [arguments](V v) {
        const auto index = static_cast<size_t>(v.n - 1);
        return index < arguments.size() ? arguments[index](v) : 0;
      };
    }
    for (const Builtin& builtin : kBuiltins) {
      // Name and argument count must both match, so a known name with the wrong count ends in the
      // error below.
      if (builtin.name != name || builtin.argumentCount != arguments.size()) continue;
      readsTime_ |= builtin.readsTime;
      return [evaluate = builtin.evaluate, arguments](V v) {
        return evaluate(v, arguments.empty() ? 0 : arguments[0](v), arguments.size() < 2 ? 0 : arguments[1](v));
      };
    }
    Fail("there is no " + std::string(name) + " with " + std::to_string(arguments.size()) + " arguments");
  }

  // When only blanks are left the search gives npos, which min turns into the whole length.
  void SkipBlanks() { rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size())); }

  bool Take(char wanted) {
    SkipBlanks();
    if (!rest_.starts_with(wanted)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  void Expect(char wanted) {
    if (!Take(wanted)) Fail(std::string(1, wanted) + " is missing");
  }

  [[noreturn]] void Fail(const std::string& reason) const {
    throw std::runtime_error(reason + " in \"" + std::string(whole_) + "\"");
  }

  // Views of the caller's text, needed only while parsing; the functions returned keep no
  // reference to them.
  std::string_view whole_, rest_;
  const Definitions& definitions_;
  bool& readsTime_;
  int depth_;
};

}  // namespace

// The parser sets dependsOnTime_ through a reference, so that member must stay declared before
// function_. Otherwise its initialiser would run afterwards and reset it to false.
Formula::Formula(std::string_view text, const Definitions& definitions)
    : function_(Parser(text, definitions, dependsOnTime_, 0).Parse()) {}

}  // namespace qvl::waves
