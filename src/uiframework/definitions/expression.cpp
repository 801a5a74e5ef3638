#include "uiframework/definitions/expression.h"

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cstdlib>

#include "general/numbers.h"
#include "uiframework/buffers/module_context.h"
#include "winui/text_out_window.h"

namespace qvl {
namespace {

// Wide enough that nothing overflows; the result then wraps at 32 bits.
using Wide = int64_t;

struct Operator {
  std::string_view token;
  size_t operandCount;
  Wide (*apply)(const Wide* x);
};

constexpr Operator kOperators[] = {
    {"!", 1, [](const Wide* x) -> Wide { return !x[0]; }},
    {"~", 1, [](const Wide* x) { return ~x[0]; }},
    {"@abs", 1, [](const Wide* x) { return std::abs(x[0]); }},
    {"?", 3, [](const Wide* x) { return x[0] ? x[1] : x[2]; }},
    {"@clip", 3, [](const Wide* x) { return std::clamp(x[0], std::min(x[1], x[2]), std::max(x[1], x[2])); }},
    {"+", 2, [](const Wide* x) { return x[0] + x[1]; }},
    {"-", 2, [](const Wide* x) { return x[0] - x[1]; }},
    {"*", 2, [](const Wide* x) { return x[0] * x[1]; }},
    {"/", 2, [](const Wide* x) { return x[1] ? x[0] / x[1] : 0; }},
    {"%", 2, [](const Wide* x) { return x[1] ? x[0] % x[1] : 0; }},
    {"&amp;", 2, [](const Wide* x) { return x[0] & x[1]; }},
    {"|", 2, [](const Wide* x) { return x[0] | x[1]; }},
    {"&amp;&amp;", 2, [](const Wide* x) -> Wide { return x[0] && x[1]; }},
    {"||", 2, [](const Wide* x) -> Wide { return x[0] || x[1]; }},
    {"==", 2, [](const Wide* x) -> Wide { return x[0] == x[1]; }},
    {"!=", 2, [](const Wide* x) -> Wide { return x[0] != x[1]; }},
    {"&lt;", 2, [](const Wide* x) -> Wide { return x[0] < x[1]; }},
    {"&gt;", 2, [](const Wide* x) -> Wide { return x[0] > x[1]; }},
    {"&lt;=", 2, [](const Wide* x) -> Wide { return x[0] <= x[1]; }},
    {"&gt;=", 2, [](const Wide* x) -> Wide { return x[0] >= x[1]; }},
    {"@min", 2, [](const Wide* x) { return std::min(x[0], x[1]); }},
    {"@max", 2, [](const Wide* x) { return std::max(x[0], x[1]); }},
};

bool IsDigit(char character) { return character >= '0' && character <= '9'; }
bool IsLetter(char character) { return (character | 0x20) >= 'a' && (character | 0x20) <= 'z'; }

// The first `mark` outside brackets, or the end; nothing when the text ends inside brackets.
std::optional<size_t> FindOutsideBrackets(std::string_view text, char mark) {
  int depth = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (depth == 0 && text[at] == mark) return at;
    depth += (text[at] == '[') - (text[at] == ']');
  }
  return depth == 0 ? std::optional(text.size()) : std::nullopt;
}

std::optional<int32_t> FindOrAddReference(const std::string& path, const CZelModuleContext& context,
                                          CZelValueReferences& references) {
  const auto found = std::ranges::find(references, path, &CZelValueReference::GetText);
  const auto position = static_cast<int32_t>(found - references.begin());
  if (found != references.end()) return position;
  CZelValueReference reference(path);
  if (!reference.Resolve(context)) return std::nullopt;
  references.push_back(std::move(reference));
  return position;
}

}  // namespace

std::optional<int32_t> CZelExpression::Bind(const CZelModuleContext& context, CZelValueReferences& references) {
  steps_.clear();
  std::vector<Step> steps;
  for (std::string_view rest = text_; !rest.empty();) {
    const std::optional<size_t> end = FindOutsideBrackets(rest, ',');
    if (!end) return std::nullopt;
    const std::string token = GT::Trim(rest.substr(0, *end));
    rest.remove_prefix(std::min(*end + 1, rest.size()));
    if (token.empty()) continue;

    if (IsDigit(token[0]) || ((token[0] == '-' || token[0] == '+') && IsDigit(token[1]))) {
      steps.push_back({Step::kNumber, GT::ParseInt(token)});
    } else if (IsLetter(token[0])) {
      const std::optional<int32_t> position = FindOrAddReference(token, context, references);
      if (!position) return std::nullopt;
      steps.push_back({Step::kValue, *position});
    } else {
      const auto* found = std::ranges::find(kOperators, token, &Operator::token);
      if (found == std::end(kOperators)) return std::nullopt;
      steps.push_back({Step::kOperator, static_cast<int32_t>(found - kOperators)});
    }
  }
  steps_ = std::move(steps);
  return Evaluate(references);
}

std::optional<int32_t> CZelExpression::Evaluate(const CZelValueReferences& references) const {
  boost::container::small_vector<Wide, 16> stack;
  for (const auto [kind, operand] : steps_) {
    if (kind == Step::kNumber) {
      stack.push_back(operand);
    } else if (kind == Step::kValue) {
      const CZelValue* value = references[operand].GetValue();
      if (!value || !value->GetDefinition().IsNumber()) return std::nullopt;
      stack.push_back(value->GetNumber());
    } else {
      const Operator& operation = kOperators[operand];
      if (stack.size() < operation.operandCount) return std::nullopt;
      const size_t first = stack.size() - operation.operandCount;
      stack[first] = static_cast<int32_t>(operation.apply(&stack[first]));
      stack.resize(first + 1);
    }
  }
  return stack.size() == 1 ? std::optional(static_cast<int32_t>(stack.back())) : std::nullopt;
}

bool CZelExpression::IsConstant() const { return std::ranges::count(steps_, Step::kValue, &Step::kind) == 0; }

bool CZelValueReference::Parse(const CZelModuleContext& context) {
  std::vector<Index> indexes;
  std::string_view rest = text_;
  for (size_t open; (open = rest.find('[')) != rest.npos;) {
    const std::string_view inside = rest.substr(open + 1);
    const size_t close = FindOutsideBrackets(inside, ']').value_or(inside.size());
    if (close == inside.size()) break;
    Index& index = indexes.emplace_back(
        Index{std::string(rest.substr(0, open + 1)), CZelExpression(std::string(inside.substr(0, close)))});
    if (!index.expression.Bind(context, index.references)) return false;
    rest = inside.substr(close);
  }
  indexes_ = std::move(indexes);
  tail_ = rest;
  return true;
}

bool CZelValueReference::Resolve(const CZelModuleContext& context) {
  // Most paths have nothing but plain numbers in their brackets, and name the same value for good.
  if (indexes_.empty()) {
    if (!value_) value_ = context.FindValue(text_);
    if (value_) return true;
    if (!Parse(context)) return false;
  }
  dependencies_.clear();
  std::string path;
  for (Index& index : indexes_) {
    for (CZelValueReference& reference : index.references) {
      reference.Resolve(context);
      dependencies_.push_back(reference.value_);
      dependencies_.insert(dependencies_.end(), reference.dependencies_.begin(), reference.dependencies_.end());
    }
    path += index.lead + std::to_string(index.expression.Evaluate(index.references).value_or(0));
  }
  CZelValue* value = context.FindValue(path + tail_);
  if (value) value_ = value;
  return value != nullptr;
}

bool ResolveValueReferences(CZelValueReferences& references, const CZelModuleContext& context) {
  for (CZelValueReference& reference : references) {
    if (reference.Resolve(context)) continue;
    GetTextOutWindow().Printf("Unable to convert value reference name %s to value.\n", reference.GetText().c_str());
    return false;
  }
  return true;
}

}  // namespace qvl
