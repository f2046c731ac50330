// One table of a table popup: what its definition asks for, and the values of its last poll.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/exprread/exprread.h"
#include "host/objhelp/reply.h"
#include "host/popbroker/popup_protocol.h"
#include "popups/frame/counter.h"
#include "popups/frame/definition.h"
#include "popups/frame/popup_text.h"

namespace marquent::gridpop {

inline constexpr int kMaxTables = 3;
inline constexpr size_t kMaxColumns = 12;
inline constexpr size_t kMaxGroups = 16;
inline constexpr int kNoOperand = -1;
// What a cell shows for a value that the agent did not give.
inline constexpr std::string_view kNotGiven = "not given";

enum TableFlag : WORD {
    kTableWalked = 0x1,
    kTableTwoColumns = 0x2,
    kTableUnsorted = 0x4,
    kTableHidden = 0x8,
};

enum class RateKind : WORD { None, TableRate, GroupRate };

enum class CounterMode : BYTE { Total, Delta };

// The value of an object, or of a formula, by the counter rule.
struct ObjectValue {
    BYTE displayType = 0;
    double previous = 0;
    double current = 0;
    double accumulated = 0;  // since the last Reset counter; it wraps as a counter does
    std::string text;        // as the cell shows it; empty until there is a value
    // The agent left it out of the last walk, or a formula read one that it left out. The rest
    // stays as it was, and the cell shows kNotGiven.
    bool lacking = false;

    // A new raw value of an object: its first 32 bits, unsigned.
    void Take(DWORD value, bool baseline) {
        previous = Value(baseline);
        const DWORD delta = CounterDelta(static_cast<DWORD>(current), value);
        current = value;
        accumulated = static_cast<DWORD>(static_cast<DWORD>(accumulated) + delta);
    }
    // A formula's result.
    void TakeResult(double result, bool baseline) {
        previous = Value(baseline);
        (baseline ? accumulated : current) = result;
    }
    double Value(bool baseline) const { return baseline ? accumulated : current; }
    bool IsCounter() const { return displayType == static_cast<BYTE>(FieldType::Counter); }
};

// A column.
struct GridItem {
    std::string name;
    RateKind rate = RateKind::None;
    int skipsFirstPass = 0;  // -1: the first evaluation is left out
    int operand = kNoOperand;
    OwnedFormula formula;
    float result = 0;
};

// A row of a walked table.
struct GridRow {
    // Whether the cell of this column has no value of the last walk.
    bool Lacks(const GridItem& item) const {
        return item.operand >= 0 && std::cmp_less(item.operand, objects.size()) &&
               objects[item.operand].lacking;
    }

    std::string name;
    std::array<std::string, kMaxColumns> texts;
    std::array<float, kMaxColumns> values{};
    std::vector<ObjectValue> objects;
};

class GridTable {
public:
    // Copies the descriptor; null if there is no memory.
    static std::unique_ptr<GridTable> Make(const POPBROKER& descriptor);

    POPBROKER& Descriptor() const { return *m_lock.As<POPBROKER>(); }
    HGLOBAL Block() const { return m_block.Handle(); }
    bool Has(WORD flag) const { return (flags & flag) != 0; }
    bool IsGroupTable() const { return objectsPerGroup > 0; }

    // The objects that this table polls: those from the index offset on.
    int PolledCount() const { return objectCount - indexOffset; }
    ObjectValue& Formula(int n) { return objects[objectCount + n]; }
    ObjectValue& ReplyCounter() { return objects.back(); }

    // Takes one reply value into object `number`, and renders its text.
    void TakeValue(ObjectValue& object, const MibValue& value) const;

    // Evaluates the formulas with `objects`; operands below the index offset come from `first`.
    void EvaluateFormulas(std::vector<ObjectValue>& values, const GridTable& first);

    // The reply time and texts; the reply counter moves on.
    void CompleteRound();

    // Rows: false if one of the reply's values is missing. The `holes`, numbered as the reply's
    // columns, are the objects that the agent did not give in this row.
    bool TakeRow(const MibRow& row, const std::vector<size_t>& holes, GridRow& into,
                 const GridTable& first);
    bool TakeValues(const MibReplyView& reply, const GridTable& first);

    // Sums of each formula column's values over all rows.
    std::array<float, kMaxColumns> ColumnSums() const;

    // The number of operand `operand` of item `item` in group `group` of a group table.
    int GroupOperand(const GridItem& item, size_t group) const;

    DeviceNames names;
    std::string title = "Popup";
    std::string section;
    std::string popMenu;
    std::vector<std::string> groupNames;
    std::string indexDescription;
    int srcIndexKey = 0;
    int encodeFactor = 0;
    WORD flags = 0;
    int indexOffset = 0;
    int objectsPerGroup = 0;
    WORD status = 0;
    bool baseline = false;
    CounterMode counterMode = CounterMode::Total;
    std::string date, time, resetDate, resetTime;
    std::time_t replyTime = 0;
    size_t groupCount = 0;
    std::vector<GridRow> rows;  // of a walked table
    size_t walkCursor = 0;      // rows taken by the walk under way
    bool walking = false;
    bool spoiled = false;              // a part of it did not decode: the rest is let go
    std::vector<std::string> lacking;  // objects that the agent left out of rows of the last walk
    std::vector<GridItem> items;
    int formulaCount = 0;
    int objectCount = 0;
    std::vector<ObjectValue> objects;      // objects, formula results, the reply counter
    std::vector<std::string> objectNames;  // of the polled objects
    OwnedRequest service;                  // until the server takes it

private:
    explicit GridTable(OwnedBlock block) : m_block(std::move(block)), m_lock(m_block.Lock()) {}

    std::string RowName(const std::vector<ObjectValue>& values) const;

    OwnedBlock m_block;
    LockedBlock m_lock;
};

}  // namespace marquent::gridpop
