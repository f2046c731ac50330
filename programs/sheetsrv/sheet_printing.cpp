#include "programs/sheetsrv/sheet_printing.h"

#include "platform/graphics/prompts.h"

namespace marquent::sheetsrv {
namespace {

constexpr int kMargin = 40;
constexpr int kRowHeight = 22;
constexpr int kPadding = 6;
constexpr CFont kCellFont = CFont::Points(7);
constexpr CFont kTitleFont = CFont::Points(7, CFont::FW_BOLD);

struct Column {
    std::vector<std::string> cells;  // the title first
    int width = 0;
};

void MeasureColumn(Column& column) {
    for (const std::string& cell : column.cells)
        column.width = std::max(column.width, kTitleFont.Extent(cell).cx + 2 * kPadding);
}

std::vector<Column> ColumnsOf(const QAbstractItemModel& model, bool withRowNames) {
    std::vector<Column> columns;
    if (withRowNames) {
        Column& names = columns.emplace_back();
        names.cells.emplace_back();
        for (int row = 0; row < model.rowCount(); ++row)
            names.cells.push_back(model.headerData(row, Qt::Vertical).toString().toStdString());
        MeasureColumn(names);
    }
    for (int at = 0; at < model.columnCount(); ++at) {
        Column& column = columns.emplace_back();
        column.cells.push_back(model.headerData(at, Qt::Horizontal).toString().toStdString());
        for (int row = 0; row < model.rowCount(); ++row)
            column.cells.push_back(model.index(row, at).data().toString().toStdString());
        MeasureColumn(column);
    }
    return columns;
}

// At least one.
size_t ColumnsThatFit(std::span<const Column> columns, int width) {
    size_t count = 1;
    for (width -= columns[0].width; count < columns.size() && columns[count].width <= width;)
        width -= columns[count++].width;
    return count;
}

void DrawPage(CDC& dc, const CRect& area, std::span<const Column> columns, size_t firstRow,
              size_t rows) {
    dc.SelectObject(kNullBrush);
    int left = area.left;
    for (const Column& column : columns) {
        CRect box = CRect::At({left, area.top}, {std::min(column.width, area.Width()), kRowHeight});
        const auto draw = [&](const CFont& font, const std::string& text) {
            dc.SelectObject(font);
            dc.Rectangle({box.left, box.top, box.right + 1, box.bottom + 1});
            dc.DrawText(text, box.Inflated(-kPadding / 2, 0), DT_VCENTER | DT_END_ELLIPSIS);
            box = box.Moved(0, kRowHeight);
        };
        draw(kTitleFont, column.cells[0]);
        for (size_t row = firstRow; row < std::min(firstRow + rows, column.cells.size()); ++row)
            draw(kCellFont, column.cells[row]);
        left += column.width;
    }
}

}  // namespace

void PrintSheet(HWND owner, const std::string& title, const QAbstractItemModel& model,
                bool withRowNames) {
    const std::vector<Column> columns = ColumnsOf(model, withRowNames);
    if (columns.empty())
        return;
    const std::unique_ptr<CPrintDC> dc = ChoosePrinter(owner);
    if (!dc || !dc->StartDoc(title))
        return;
    const CRect area{kMargin, kMargin + 2 * kRowHeight, dc->GetDeviceCaps(HORZRES) - kMargin,
                     dc->GetDeviceCaps(VERTRES) - kMargin};
    const size_t rowsPerPage = std::max(area.Height() / kRowHeight - 1, 1);
    for (std::span<const Column> rest = columns; !rest.empty();) {
        const size_t count = ColumnsThatFit(rest, area.Width());
        for (size_t row = 1; row == 1 || row < rest[0].cells.size(); row += rowsPerPage) {
            dc->StartPage();
            dc->SelectObject(kTitleFont);
            dc->TextOut({kMargin, kMargin}, title);
            DrawPage(*dc, area, rest.first(count), row, rowsPerPage);
            dc->EndPage();
        }
        rest = rest.subspan(count);
    }
    dc->EndDoc();
}

}  // namespace marquent::sheetsrv
