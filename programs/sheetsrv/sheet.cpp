#include "programs/sheetsrv/sheet.h"

#include <QHeaderView>

#include "platform/system/text.h"
#include "programs/sheetsrv/sheet_printing.h"

namespace marquent::sheetsrv {
namespace {

constexpr int kRowHeight = 22;
constexpr int kCellPadding = 8;
constexpr int kRowsMeasured = 200;

std::unique_ptr<QTableView> MakeView(SheetModel& model) {
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    view->setFrameShape(QFrame::NoFrame);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->horizontalHeader()->setDefaultSectionSize(kRowHeight);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
    return view;
}

}  // namespace

Sheet::Sheet(const SHEETREQ& request)
    : m_popup(request.hWnd),
      m_model(TextOf(request.text1.Array())),
      m_view(request.hWnd, MakeView(m_model)) {
    if (!IsAlive())
        return;
    Place(request);
    Fill(request);
    m_view.Get()->show();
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
    case SheetCommand::Print:
        PrintSheet(m_popup, std::string(TextOf(request.text1.Array())), m_model);
        return true;
    default:
        return false;
    }
}

void Sheet::Place(const SHEETREQ& request) {
    m_view.MoveTo(CRect::At({request.x, request.y}, {request.cx, request.cy}));
}

void Sheet::Fill(const SHEETREQ& request) {
    m_model.SetRows(TextOf(request.data.Array()));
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

}  // namespace marquent::sheetsrv
