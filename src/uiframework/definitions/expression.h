// The two small languages inside attribute texts. Both are parsed once. Call with the UI lock held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

class CZelModuleContext;
class CZelValue;
class CZelValueReference;

using CZelValueReferences = std::vector<CZelValueReference>;

// An integer expression in reverse Polish notation, such as "kt.gl.page,2,==". Its owner keeps the references to the
// values it names, in one list for all its expressions, and so knows which changes concern it.
class CZelExpression {
 public:
  CZelExpression() = default;
  explicit CZelExpression(std::string text) : text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }

  // Parses the text and adds the references that the list lacks. Nothing when the expression is wrong.
  std::optional<int32_t> Bind(const CZelModuleContext& context, CZelValueReferences& references);
  // With the list that it was bound to. Nothing when it is not bound. Division by 0 gives 0.
  std::optional<int32_t> Evaluate(const CZelValueReferences& references) const;
  // Whether a bound expression names no value.
  bool IsConstant() const;

 private:
  struct Step {
    enum Kind { kNumber, kValue, kOperator } kind;
    int32_t operand;  // The number, or a position in the list of references or of operators.
  };

  std::string text_;
  std::vector<Step> steps_;
};

// A value's dotted path, in which brackets may hold expressions: "fm.pat.t[kt.gl.tone].level".
class CZelValueReference {
 public:
  explicit CZelValueReference(std::string text = {}) : text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }
  // Null until the first Resolve() succeeds. Should an index later lead nowhere, the last value stays.
  CZelValue* GetValue() const { return value_; }
  // The values that the brackets read.
  const std::vector<CZelValue*>& GetDependencies() const { return dependencies_; }

  bool Resolve(const CZelModuleContext& context);

 private:
  struct Index {
    std::string lead;  // The path up to and including the opening bracket.
    CZelExpression expression;
    CZelValueReferences references;
  };

  bool Parse(const CZelModuleContext& context);

  std::string text_;
  CZelValue* value_ = nullptr;
  std::vector<CZelValue*> dependencies_;
  std::vector<Index> indexes_;
  std::string tail_;
};

// Logs the first that fails, and stops there.
bool ResolveValueReferences(CZelValueReferences& references, const CZelModuleContext& context);

}  // namespace qvl
