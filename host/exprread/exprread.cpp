#include "host/exprread/exprread.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/system/text.h"

namespace marquent {
namespace {

using OperandView = double (*)(const FormulaOperand&);
using Operation = double (*)(double, double);

// Pushes a view of an operand, replaces the top two values by an operation's result, or else
// pushes the number.
struct Step {
    OperandView view = nullptr;
    DWORD operand = 0;
    Operation operation = nullptr;
    double number = 0;
};

double Current(const FormulaOperand& operand) {
    return operand.current;
}
double Previous(const FormulaOperand& operand) {
    return operand.previous;
}
double Delta(const FormulaOperand& operand) {
    constexpr double kCounterModulus = 4294967296.0;
    const double difference = operand.current - operand.previous;
    return difference < 0 ? difference + kCounterModulus : difference;
}

template <class Function>
struct Named {
    std::string_view name;
    Function function;
};
constexpr Named<OperandView> kViews[] = {{"prev", Previous}, {"delta", Delta}};
constexpr Named<Operation> kFunctions[] = {
    {"min", [](double a, double b) { return std::min(a, b); }},
    {"max", [](double a, double b) { return std::max(a, b); }}};
constexpr Named<Operation> kSumOperators[] = {{"+", [](double a, double b) { return a + b; }},
                                              {"-", [](double a, double b) { return a - b; }}};
constexpr Named<Operation> kProductOperators[] = {
    {"*", [](double a, double b) { return a * b; }},
    {"/", [](double a, double b) { return b != 0 ? a / b : NAN; }}};

class Parser {
public:
    explicit Parser(std::string_view text) : m_rest(text) {}

    std::optional<std::vector<Step>> Parse() {
        if (!Sum() || !Trim(m_rest).empty())
            return std::nullopt;
        return std::move(m_steps);
    }

private:
    static constexpr int kMaxDepth = 64;

    bool Take(std::string_view token) {
        m_rest = Trim(m_rest);
        if (!EqualsIgnoreCase(m_rest.substr(0, token.size()), token))
            return false;
        m_rest.remove_prefix(token.size());
        return true;
    }

    template <class Function, size_t N>
    Function TakeOneOf(const Named<Function> (&choices)[N]) {
        for (const Named<Function>& choice : choices) {
            if (Take(choice.name))
                return choice.function;
        }
        return nullptr;
    }

    template <class Number>
    bool TakeNumber(Number& number) {
        if (m_rest.empty() || (!std::isdigit(static_cast<BYTE>(m_rest[0])) && m_rest[0] != '.'))
            return false;
        const auto read = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), number);
        m_rest.remove_prefix(read.ptr - m_rest.data());
        return read.ec == std::errc{};
    }

    bool Emit(const Step& step) {
        m_steps.push_back(step);
        return true;
    }

    bool Chain(const Named<Operation> (&operators)[2], bool (Parser::*term)()) {
        bool sound = (this->*term)();
        while (const Operation operation = sound ? TakeOneOf(operators) : nullptr)
            sound = (this->*term)() && Emit({.operation = operation});
        return sound;
    }
    bool Sum() { return Chain(kSumOperators, &Parser::Product); }
    bool Product() { return Chain(kProductOperators, &Parser::Factor); }

    bool Factor() {
        const bool sound = ++m_depth <= kMaxDepth && Primary();
        --m_depth;
        return sound;
    }

    bool Primary() {
        if (Take("-"))
            return Emit({}) && Factor() && Emit({.operation = kSumOperators[1].function});
        if (Take("("))
            return Sum() && Take(")");
        if (const OperandView view = TakeOneOf(kViews))
            return Take("(") && Take("O") && Operand(view) && Take(")");
        if (const Operation function = TakeOneOf(kFunctions)) {
            return Take("(") && Sum() && Take(",") && Sum() && Take(")") &&
                   Emit({.operation = function});
        }
        if (Take("O"))
            return Operand(Current);
        double number = 0;
        return TakeNumber(number) && Emit({.number = number});
    }

    bool Operand(OperandView view) {
        DWORD number = 0;
        return TakeNumber(number) && Emit({.view = view, .operand = number});
    }

    std::string_view m_rest;
    std::vector<Step> m_steps;
    int m_depth = 0;
};

FormulaError Run(std::span<const Step> steps, std::span<const FormulaOperand> operands,
                 double& result) {
    std::vector<double> stack;
    for (const Step& step : steps) {
        double value = step.number;
        if (step.view) {
            const auto operand = std::ranges::find_if(
                operands, [&](const FormulaOperand& each) { return each.index == step.operand; });
            if (operand == operands.end())
                return kFormulaNoOperand;
            value = step.view(*operand);
        } else if (step.operation) {
            value = step.operation(stack.end()[-2], stack.back());
            stack.resize(stack.size() - 2);
        }
        if (!std::isfinite(value))
            return kFormulaNotFinite;
        stack.push_back(value);
    }
    result = stack.back();
    return kFormulaOk;
}

}  // namespace

struct Formula {
    std::vector<Step> steps;
};

Formula* lpParseFormula(std::string_view text, int& error) {
    std::optional<std::vector<Step>> steps = Parser(text).Parse();
    error = steps ? kFormulaOk : kFormulaSyntax;
    return steps ? new Formula{std::move(*steps)} : nullptr;
}

void vEvalFormula(std::span<const FormulaOperand> operands, const Formula* formula, double& result,
                  int& error) {
    result = 0;
    error = formula ? Run(formula->steps, operands, result) : kFormulaSyntax;
}

void vFreeFormula(Formula* formula) {
    delete formula;
}

size_t FormulaOperandCount(const Formula& formula) {
    size_t count = 0;
    for (const Step& step : formula.steps) {
        if (step.view)
            count = std::max(count, size_t{step.operand} + 1);
    }
    return count;
}

}  // namespace marquent
