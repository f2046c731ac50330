#include "gridpop/grid_table.h"

#include <cmath>

#include "platform/system/clock.h"
#include "platform/system/text.h"

namespace marquent::gridpop {
namespace {

constexpr int kSourceIndexUnit = 100000;
constexpr int kSourcePartUnit = 1000;

bool IsNumber(FieldType type) {
    switch (type) {
    case FieldType::Integer:
    case FieldType::Enumeration:
    case FieldType::Counter:
    case FieldType::Gauge:
    case FieldType::TimeTicks:
    case FieldType::Unsigned:
        return true;
    default:
        return false;
    }
}

// Its 32 bits read as a signed number.
bool IsSigned(FieldType type) {
    return type == FieldType::Integer || type == FieldType::Enumeration;
}

// The parts of a source index that the first, second and third "O" token of a row name give.
long SourceIndexPart(long rest, int token, int factor) {
    switch (token) {
    case 0:
        return factor > 0 ? rest / kSourcePartUnit / factor : rest / kSourcePartUnit;
    case 1:
        return factor > 0 ? rest / kSourcePartUnit % factor : rest / kSourcePartUnit;
    default:
        return rest % kSourcePartUnit;
    }
}

}  // namespace

std::unique_ptr<GridTable> GridTable::Make(const POPBROKER& descriptor) {
    OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor), kSharedBlock);
    if (!block)
        return nullptr;
    std::unique_ptr<GridTable> table(new GridTable(std::move(block)));
    if (!table->m_lock)
        return nullptr;
    table->names = DeviceNames::Of(descriptor.stDesc);
    return table;
}

// In Delta mode after a Reset counter every number shows its accumulated delta in its own form: a
// counter how far it has moved since the reset, and a value that the reset left alone (an index, a
// speed) its own value, which is what it has moved since 0. A text or an address stays as it is.
void GridTable::TakeValue(ObjectValue& object, const MibValue& value) const {
    const bool isNumber = IsNumber(value.Type());
    object.Take(isNumber ? static_cast<DWORD>(value.Integer()) : 0, baseline);
    MibValue shown = value;
    if (isNumber && baseline && counterMode == CounterMode::Delta) {
        const auto bits = static_cast<DWORD>(object.accumulated);
        shown.SetInteger(IsSigned(value.Type()) ? int64_t{static_cast<int32_t>(bits)}
                                                : int64_t{bits});
    }
    object.text = CellText(shown.Text());
    object.lacking = false;
}

// A value that the agent did not give is no operand, so a formula that reads it has no result
// either, and keeps its last one.
void GridTable::EvaluateFormulas(std::vector<ObjectValue>& values, const GridTable& first) {
    constexpr DWORD kNoSuchOperand = UINT32_MAX;
    std::vector<FormulaOperand> operands(values.size());
    for (size_t s = 0; s < values.size(); ++s) {
        const bool fromFirst = std::cmp_less(s, indexOffset) && s < first.objects.size();
        const ObjectValue& object = fromFirst ? first.objects[s] : values[s];
        const bool base = fromFirst ? first.baseline : baseline;
        operands[s] = {object.lacking ? kNoSuchOperand : static_cast<DWORD>(s), object.Value(base),
                       object.previous};
    }
    for (GridItem& item : items) {
        if (!item.formula)
            continue;
        if (item.skipsFirstPass < 0) {
            item.result = 0;
            continue;
        }
        double result = 0;
        int error = kFormulaOk;
        vEvalFormula(operands, item.formula.get(), result, error);
        ObjectValue& record = values[item.operand];
        record.lacking = error == kFormulaNoOperand;
        if (record.lacking) {
            operands[item.operand].index = kNoSuchOperand;
            continue;
        }
        const bool fits = std::abs(result) <= std::numeric_limits<float>::max();
        item.result = !error && fits ? static_cast<float>(result) : 0;
        record.TakeResult(item.result, baseline);
        operands[item.operand] = {static_cast<DWORD>(item.operand), item.result, record.previous};
    }
}

void GridTable::CompleteRound() {
    replyTime = WallTime();
    date = DateText(replyTime);
    time = ClockText(replyTime);
    ObjectValue& counter = ReplyCounter();
    counter.Take(static_cast<DWORD>(counter.current + 1), baseline);
    counter.current += 1;
    for (GridItem& item : items)
        item.skipsFirstPass = std::max(item.skipsFirstPass, 0);
}

bool GridTable::TakeValues(const MibReplyView& reply, const GridTable& first) {
    for (int column = 0; column < PolledCount(); ++column) {
        const MibValue value = reply.Value(column);
        if (!value)
            return false;
        TakeValue(objects[indexOffset + column], value);
    }
    EvaluateFormulas(objects, first);
    CompleteRound();
    return true;
}

// A cell that the agent did not give keeps what the row had, so that a counter goes on from its
// last value when the agent gives it again.
bool GridTable::TakeRow(const MibRow& row, const std::vector<size_t>& holes, GridRow& into,
                        const GridTable& first) {
    if (into.objects.size() != objects.size()) {
        into.objects = objects;
        for (ObjectValue& object : into.objects)
            object = {.displayType = object.displayType};
    }
    if (std::cmp_less(row.size(), PolledCount()))
        return false;
    for (int column = 0; column < PolledCount(); ++column) {
        ObjectValue& object = into.objects[indexOffset + column];
        if (std::ranges::count(holes, column) > 0) {
            object.lacking = true;
            continue;
        }
        const MibValue value = row[column];
        if (!value)
            return false;
        TakeValue(object, value);
    }
    EvaluateFormulas(into.objects, first);
    for (size_t k = 0; k < items.size(); ++k) {
        const GridItem& item = items[k];
        if (into.Lacks(item))
            continue;
        into.values[k] = item.formula ? item.result : 0;
        into.texts[k] = !item.formula && item.operand != kNoOperand
                            ? into.objects[item.operand].text
                            : std::string();
    }
    into.name = RowName(into.objects);
    return true;
}

// A row of another source index than the table's key has no name, and is left out.
std::string GridTable::RowName(const std::vector<ObjectValue>& values) const {
    std::string name;
    int sourceToken = 0;
    for (const std::string& token : SplitList(indexDescription, ",")) {
        if (!name.empty())
            name += ',';
        const size_t letter = token.find('O');
        if (letter == std::string::npos) {
            name += token;
            continue;
        }
        name += token.substr(0, letter);
        const int number = LeadingInteger(std::string_view(token).substr(letter + 1));
        const ObjectValue& object = values.at(number);
        if (srcIndexKey <= 0) {
            name += object.text;
            continue;
        }
        const auto index = static_cast<long>(object.current);
        if (index / kSourceIndexUnit != srcIndexKey)
            return {};
        const long part = SourceIndexPart(index - long{srcIndexKey} * kSourceIndexUnit,
                                          sourceToken++, encodeFactor);
        if (part > 0)
            name += std::to_string(part);
        else
            name.erase(std::min(name.size(), name.rfind(',')));
    }
    return name;
}

std::array<float, kMaxColumns> GridTable::ColumnSums() const {
    std::array<float, kMaxColumns> sums{};
    for (const GridRow& row : rows) {
        for (size_t k = 0; k < items.size(); ++k) {
            if (items[k].formula && !row.Lacks(items[k]))
                sums[k] += row.values[k];
        }
    }
    return sums;
}

int GridTable::GroupOperand(const GridItem& item, size_t group) const {
    if (item.operand == kNoOperand || item.operand >= objectsPerGroup)
        return item.operand;
    return item.operand + static_cast<int>(group) * objectsPerGroup;
}

}  // namespace marquent::gridpop
