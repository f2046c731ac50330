#include "programs/sheetsrv/sheet_model.h"

#include "platform/display/conversions.h"
#include "platform/system/text.h"

namespace marquent::sheetsrv {
namespace {

std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells;
    for (const std::string_view cell : Split(line, '\t'))
        cells.emplace_back(Trim(cell));
    return cells;
}

}  // namespace

bool IsNumber(std::string_view text) {
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of(".0123456789") == std::string_view::npos &&
           text.find('.') == text.rfind('.') && text != ".";
}

SheetModel::SheetModel(std::string_view header, bool isList)
    : m_titles(isList ? std::vector<std::string>(2) : Cells(header)) {}

void SheetModel::SetRows(std::string_view text, std::string_view rowNames) {
    std::vector<std::string_view> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    for (const std::string_view line : lines)
        rows.push_back(Cells(line));
    std::vector<std::string> names = Cells(rowNames);
    if (names.size() == 1 && names[0].empty() && rowNames.find('\t') == std::string_view::npos)
        names.clear();

    const int before = rowCount();
    const int after = static_cast<int>(rows.size());
    if (after > before)
        beginInsertRows({}, before, after - 1);
    else if (after < before)
        beginRemoveRows({}, after, before - 1);
    m_rows = std::move(rows);
    m_rowNames = std::move(names);
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
    if (after > 0) {
        Q_EMIT dataChanged(index(0, 0), index(after - 1, columnCount() - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, 0, after - 1);
    }
}

std::string_view SheetModel::Cell(int row, int column) const {
    const std::vector<std::string>& cells = m_rows[row];
    return column < std::ssize(cells) ? cells[column] : std::string_view{};
}

std::string_view SheetModel::RowName(int row) const {
    return row < std::ssize(m_rowNames) ? m_rowNames[row] : std::string_view{};
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const std::string_view text = Cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return ((IsNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter).toInt();
    return role == Qt::DisplayRole ? display::ToQt(text) : QVariant{};
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
        return (Qt::AlignLeft | Qt::AlignVCenter).toInt();
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return display::ToQt(RowName(section));
    return section < columnCount() ? display::ToQt(Title(section)) : QVariant{};
}

}  // namespace marquent::sheetsrv
