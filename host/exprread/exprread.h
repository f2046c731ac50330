// exprread: the formulas of the popups' definitions. docs/formulas.md describes the language.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/system/types.h"

namespace marquent {

struct [[gnu::packed]] FormulaOperand {
    DWORD index;  // the n of On
    double current;
    double previous;
};
static_assert(sizeof(FormulaOperand) == 20);

enum FormulaError : int {
    kFormulaOk = 0,
    kFormulaSyntax,
    kFormulaNoOperand,  // it names one that was not given
    kFormulaNotFinite,  // a division by zero, or an overflow
};

struct Formula;

// Null, and an error, if the text is no formula.
Formula* lpParseFormula(std::string_view text, int& error);

// The result is finite; after an error it is 0.
void vEvalFormula(std::span<const FormulaOperand> operands, const Formula* formula, double& result,
                  int& error);

void vFreeFormula(Formula* formula);

struct FormulaDeleter {
    void operator()(Formula* formula) const { vFreeFormula(formula); }
};
using OwnedFormula = std::unique_ptr<Formula, FormulaDeleter>;

// The number of operands that it needs: one more than the highest that it names.
size_t FormulaOperandCount(const Formula& formula);

}  // namespace marquent
