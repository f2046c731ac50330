// The cells of one sheet.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <string_view>
#include <vector>

namespace marquent::sheetsrv {

class SheetModel : public QAbstractTableModel {
public:
    // Titles are separated by tabs, and their number is that of the columns.
    explicit SheetModel(std::string_view header);

    // Rows are separated by newlines. The selection and the scroll position stay.
    void SetRows(std::string_view text);

    // Empty where a row is short.
    std::string_view Cell(int row, int column) const;
    std::string_view Title(int column) const { return m_titles[column]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> m_titles;
    std::vector<std::vector<std::string>> m_rows;
};

}  // namespace marquent::sheetsrv
