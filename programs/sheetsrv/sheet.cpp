#include "programs/sheetsrv/sheet.h"

#include <QHeaderView>

#include "platform/system/message.h"
#include "platform/system/text.h"
#include "programs/sheetsrv/sheet_printing.h"

namespace marquent::sheetsrv {
namespace {

constexpr int kRowHeight = 22;
constexpr int kCellPadding = 8;
constexpr int kRowsMeasured = 200;
constexpr size_t kMostSelectedRows = std::size(SHEETREQ{}.rows);

bool IsList(const SHEETREQ& request) {
    return (request.wStyle & kSheetStyleTwoColumns) == kSheetStyleTwoColumns;
}

bool IsSorted(const SHEETREQ& request) {
    return !IsList(request) && (request.wStyle & kSheetStyleUnsorted) == 0;
}

// The kind of column k is in word k + 1.
std::vector<ColumnKind> KindsOf(const SHEETREQ& request) {
    std::vector<ColumnKind> kinds;
    for (size_t word = 1; word < std::size(request.rows); ++word)
        kinds.push_back(static_cast<ColumnKind>(request.rows[word]));
    return kinds;
}

std::unique_ptr<QTableView> MakeView(QAbstractItemModel& model, const SHEETREQ& request) {
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    view->setFrameShape(QFrame::NoFrame);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setDefaultSectionSize(kRowHeight);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
    view->horizontalHeader()->setVisible(!IsList(request));
    view->horizontalHeader()->setStretchLastSection(IsList(request));
    view->setSortingEnabled(IsSorted(request));
    if (IsSorted(request))
        view->sortByColumn(-1, Qt::AscendingOrder);
    return view;
}

}  // namespace

Sheet::Sheet(const SHEETREQ& request)
    : m_popup(request.hWnd),
      m_model(TextOf(request.text1.Array()), IsList(request)),
      m_sorter(KindsOf(request)),
      m_view(request.hWnd, (m_sorter.setSourceModel(&m_model), MakeView(m_sorter, request))) {
    if (!IsAlive())
        return;
    QTableView* view = m_view.Get();
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [this](QPoint point) { OnRowMenu(point); });
    Place(request);
    Fill(request);
    view->show();
}

bool Sheet::Execute(SHEETREQ& request) {
    switch (request.wCmd) {
    case SheetCommand::Moved:
    case SheetCommand::Sized:
        Place(request);
        return true;
    case SheetCommand::Shown:
    case SheetCommand::Hidden:
        return true;  // the view lies inside the popup's window, and comes and goes with it
    case SheetCommand::Data:
        Fill(request);
        return true;
    case SheetCommand::SelectedRows:
        WriteSelectedRows(request);
        return true;
    case SheetCommand::NeededSize:
        WriteNeededSize(request);
        return true;
    case SheetCommand::Print:
        PrintSheet(m_popup, std::string(TextOf(request.text1.Array())), m_sorter,
                   m_model.HasRowNames());
        return true;
    default:
        return false;
    }
}

void Sheet::Place(const SHEETREQ& request) {
    m_view.MoveTo(CRect::At({request.x, request.y}, {request.cx, request.cy}));
}

void Sheet::Fill(const SHEETREQ& request) {
    m_model.SetRows(TextOf(request.data.Array()), TextOf(request.text2.Array()));
    m_view.Get()->verticalHeader()->setVisible(m_model.HasRowNames());
    WidenColumns();
}

// Columns never shrink by themselves, so that they do not jump at every poll.
void Sheet::WidenColumns() {
    QTableView& view = *m_view.Get();
    for (int column = 0; column < m_model.columnCount(); ++column) {
        const int needed =
            std::max(static_cast<QAbstractItemView&>(view).sizeHintForColumn(column) + kCellPadding,
                     view.horizontalHeader()->sectionSizeHint(column) + kCellPadding);
        view.setColumnWidth(column, std::max(view.columnWidth(column), needed));
    }
}

void Sheet::OnRowMenu(QPoint point) {
    QTableView& view = *m_view.Get();
    const QModelIndex index = view.indexAt(point);
    if (!index.isValid())
        return;
    if (!view.selectionModel()->isRowSelected(index.row(), {}))
        view.selectRow(index.row());
    const int row = m_sorter.mapToSource(index).row();
    PostMessage(m_popup, RegisterWindowMessage(kSheetProgram.message), 0,
                MAKELONG(static_cast<WORD>(row + 1), 0));
}

// In the order of the popup's rows.
void Sheet::WriteSelectedRows(SHEETREQ& request) const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_view.Get()->selectionModel()->selectedRows())
        rows.push_back(m_sorter.mapToSource(index).row() + 1);
    std::ranges::sort(rows);
    for (size_t n = 0; n < kMostSelectedRows; ++n)
        request.rows[n] = n < rows.size() ? static_cast<WORD>(rows[n]) : 0;
}

void Sheet::WriteNeededSize(SHEETREQ& request) const {
    const QTableView& view = *m_view.Get();
    const QHeaderView& rows = *view.verticalHeader();
    const QHeaderView& columns = *view.horizontalHeader();
    const int width = (m_model.HasRowNames() ? rows.sizeHint().width() : 0) + columns.length();
    const int height = (!columns.isHidden() ? columns.sizeHint().height() : 0) + rows.length();
    request.cx = static_cast<SHORT>(std::min<int>(width, INT16_MAX));
    request.cy = static_cast<SHORT>(std::min<int>(height, INT16_MAX));
}

}  // namespace marquent::sheetsrv
