#include "programs/sheetsrv/sheet_sorting.h"

#include <cstdlib>

#include "programs/sheetsrv/sheet_model.h"

namespace marquent::sheetsrv {
namespace {

double NumberOf(std::string_view text) {
    return std::strtod(std::string(text).c_str(), nullptr);
}

}  // namespace

bool SheetSorter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto& model = static_cast<const SheetModel&>(*sourceModel());
    const std::string_view a = model.Cell(left.row(), left.column());
    const std::string_view b = model.Cell(right.row(), right.column());
    const size_t column = left.column();
    const ColumnKind kind = column < m_kinds.size() ? m_kinds[column] : ColumnKind::Unknown;
    const bool byValue = kind == ColumnKind::Number || kind == ColumnKind::Counter;
    if (byValue || (IsNumber(a) && IsNumber(b))) {
        // Cells that are no number come first.
        if (IsNumber(a) != IsNumber(b))
            return !IsNumber(a);
        return NumberOf(a) < NumberOf(b);
    }
    return QString::compare(QString::fromUtf8(a.data(), static_cast<int>(a.size())),
                            QString::fromUtf8(b.data(), static_cast<int>(b.size())),
                            Qt::CaseInsensitive) < 0;
}

}  // namespace marquent::sheetsrv
