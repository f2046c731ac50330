#include "gridpop/table_text.h"

#include "platform/system/text.h"

namespace marquent::gridpop {
namespace {

constexpr float kLeastRateSum = 1.0F;

class TextBuilder {
public:
    explicit TextBuilder(bool saving) : m_saving(saving), m_end(saving ? "\r\n" : "\n") {}

    void Walked(const GridTable& table) {
        const std::array<float, kMaxColumns> sums = table.ColumnSums();
        if (m_texts.kinds.empty())
            m_texts.kinds = Kinds(table);
        for (const GridRow& row : table.rows) {
            RowName(row.name, !table.indexDescription.empty());
            for (size_t k = 0; k < table.items.size(); ++k) {
                const GridItem& item = table.items[k];
                const bool scaled = item.rate == RateKind::TableRate && sums[k] > kLeastRateSum;
                Cell(k, row.Lacks(item) ? std::string(kNotGiven)
                        : !item.formula ? row.texts[k]
                        : scaled        ? FixedNumberText(row.values[k] / sums[k] * 100)
                                        : FixedNumberText(row.values[k]));
            }
            EndRow();
        }
    }

    void TwoColumns(const GridTable& table) {
        for (const GridItem& item : table.items) {
            m_texts.data += CellText(item.name);
            m_texts.data += '\t';
            m_texts.data += ItemText(table, item, item.operand);
            EndRow();
        }
    }

    void Groups(const GridTable& table) {
        for (size_t group = 0; group < std::min(table.groupNames.size(), table.groupCount);
             ++group) {
            RowName(table.groupNames[group], true);
            for (size_t k = 0; k < table.items.size(); ++k) {
                const GridItem& item = table.items[k];
                Cell(k, ItemText(table, item, table.GroupOperand(item, group)));
            }
            EndRow();
        }
    }

    void Plain(const GridTable& table) {
        RowName(table.indexDescription, true);
        for (size_t k = 0; k < table.items.size(); ++k) {
            const GridItem& item = table.items[k];
            Cell(k, item.operand == kNoOperand ? CellText(table.names.device)
                                               : ItemText(table, item, item.operand));
        }
        EndRow();
    }

    TableTexts Take() { return std::move(m_texts); }

private:
    static std::vector<ColumnKind> Kinds(const GridTable& table) {
        std::vector<ColumnKind> kinds;
        for (const GridItem& item : table.items) {
            const bool isCounter = item.operand >= 0 &&
                                   std::cmp_less(item.operand, table.objects.size()) &&
                                   table.objects[item.operand].IsCounter();
            kinds.push_back(item.formula ? ColumnKind::Number
                            : isCounter  ? ColumnKind::Counter
                                         : ColumnKind::Text);
        }
        return kinds;
    }

    static std::string ItemText(const GridTable& table, const GridItem& item, int operand) {
        if (item.formula)
            return FixedNumberText(item.result);
        if (operand < 0 || std::cmp_greater_equal(operand, table.objects.size()))
            return {};
        return table.objects[operand].text;
    }

    void RowName(std::string_view name, bool wanted) {
        std::string& into = m_saving ? m_texts.data : m_texts.rowNames;
        if (!wanted && !m_saving)
            return;
        into += CellText(name);
        into += '\t';
    }

    void Cell(size_t k, std::string_view text) {
        if (k > 0)
            m_texts.data += '\t';
        m_texts.data += text;
    }

    void EndRow() { m_texts.data += m_end; }

    bool m_saving;
    std::string_view m_end;
    TableTexts m_texts;
};

}  // namespace

std::string HeaderText(const Tables& tables) {
    const GridTable* named = nullptr;
    for (const auto& table : tables) {
        if (!table->items.empty()) {
            named = table.get();
            break;
        }
    }
    std::vector<std::string> names;
    for (size_t k = 0; named && k < named->items.size(); ++k)
        names.push_back(CellText(named->items[k].name));
    return Join(names, "\t");
}

TableTexts DataTexts(const Tables& tables, bool saving) {
    TextBuilder builder(saving);
    for (const auto& table : tables) {
        if (table->Has(kTableHidden))
            continue;
        if (table->Has(kTableWalked) && !table->rows.empty())
            builder.Walked(*table);
        else if (table->Has(kTableTwoColumns))
            builder.TwoColumns(*table);
        else if (table->IsGroupTable())
            builder.Groups(*table);
        else
            builder.Plain(*table);
    }
    return builder.Take();
}

}  // namespace marquent::gridpop
