// The cells of one sheet, with the names of its rows.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <string_view>
#include <vector>

namespace marquent::sheetsrv {

class SheetModel : public QAbstractTableModel {
public:
    // Titles are separated by tabs, and their number is that of the columns. A list has two
    // columns, of names and values, and no titles.
    explicit SheetModel(std::string_view header, bool isList = false);

    // Rows are separated by newlines, and row names by tabs. The selection and the scroll position
    // stay.
    void SetRows(std::string_view text, std::string_view rowNames);

    // Empty where a row is short.
    std::string_view Cell(int row, int column) const;
    std::string_view Title(int column) const { return m_titles[column]; }
    std::string_view RowName(int row) const;
    bool HasRowNames() const { return !m_rowNames.empty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> m_titles;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::string> m_rowNames;
};

// A number, with an optional sign and decimals.
bool IsNumber(std::string_view text);

}  // namespace marquent::sheetsrv
