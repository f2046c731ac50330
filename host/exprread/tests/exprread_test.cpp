/*
 * Exercises the formula parser and evaluator together. One test parses each text and evaluates it
 * against a shared operand table; the other expects the parser to refuse malformed text with null
 * and a syntax error.
 */
#include "host/exprread/exprread.h"

#include <gtest/gtest.h>

namespace marquent {
namespace {

// The table has gaps: O2 is absent although O12 is present. O1 has wrapped past 2^32, so its delta
// is 5 - 4294967290 + 4294967296 = 11.
constexpr FormulaOperand kOperands[] = {{0, 30, 10}, {1, 5, 4294967290.0}, {12, 0, 0}};

TEST(Formulas, Evaluate) {
    const struct {
        const char* text;
        double result;
        int error;
    } cases[] = {
        {"O0", 30, kFormulaOk},
        {" 1 + 2*3 - 8/4/2 ", 6, kFormulaOk},
        {"-(o0 - PREV(O0)) * -.5", 10, kFormulaOk},
        {"delta(O0) + delta(O12)", 20, kFormulaOk},
        {"delta(O1)", 11, kFormulaOk},
        {"min(O0, 7) + max(O1, 1e1)", 17, kFormulaOk},
        {"O2", 0, kFormulaNoOperand},
        {"min(1, O0 / O12)", 0, kFormulaNotFinite},
        {"1e300 * 1e300", 0, kFormulaNotFinite},
    };
    for (const auto& each : cases) {
        // Both start at -1, so a result or an error that is left unwritten fails the test.
        int error = -1;
        double result = -1;
        const OwnedFormula formula(lpParseFormula(each.text, error));
        ASSERT_EQ(error, kFormulaOk) << each.text;
        vEvalFormula(kOperands, formula.get(), result, error);
        EXPECT_EQ(result, each.result) << each.text;
        EXPECT_EQ(error, each.error) << each.text;
    }
}

TEST(Formulas, RefuseWhatIsNoFormula) {
    const std::string deep = std::string(100'000, '(') + "1" + std::string(100'000, ')');
    for (const char* text : {"", "O", "O-1", "O99999999999", "1 +", "(1", "1 2", "delta(3)",
                             "min(1)", "nan", "1e999", deep.c_str()}) {
        int error = 0;
        EXPECT_EQ(lpParseFormula(text, error), nullptr) << text;
        EXPECT_EQ(error, kFormulaSyntax);
    }
}

}  // namespace
}  // namespace marquent
