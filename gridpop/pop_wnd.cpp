// A table popup's set-up, its poll rounds and its end.
#include "gridpop/pop_wnd.h"

#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "popups/frame/pictures.h"
#include "popups/frame/popup_trace.h"
#include "popups/frame/server_link.h"

namespace marquent::gridpop {
namespace {

const StringTable kStrings{
    {kValidateCommand, "Validate data\nValidate"},
    {kResetCommand, "Reset counter\nReset"},
    {kOptionsCommand, "Show option dialog box\nOptions"},
    {kSaveCommand, "Save data\nSave"},
    {kPrintCommand, "Print data\nPrint"},
    {kPaneStatus, " "},
    {kPaneDate, "99/99/99"},
    {kPaneTime, "99:99:99"},
    {kPaneText, "Delta"},
    {kPaneSpare, " "},
};

const ToolButton kButtons[] = {
    {kValidateCommand, pictures::kValidate}, {kResetCommand, pictures::kReset},
    {kOptionsCommand, pictures::kOptions},   {},
    {kSaveCommand, pictures::kSave},         {kPrintCommand, pictures::kPrint}};

constexpr StatusPane kPanes[] = {{kPaneStatus, kStatusPaneWidth},
                                 {kPaneDate},
                                 {kPaneTime},
                                 {kPaneText},
                                 {kPaneSpare, StatusPane::kStretches}};

// The walk marks the columns that some rows lack, and leaves their cells zero. A zero cell in such
// a column is taken as one that the agent did not give: a zero that it did give is then not shown,
// which is better than showing a zero for a value that it never gave.
std::vector<size_t> HolesOfRow(const MibReplyView& reply, size_t row,
                               const std::vector<size_t>& holes) {
    std::vector<size_t> lacking;
    const std::span<const MibObjectRecord> objects = reply.Template().Objects();
    const size_t rowSize = iGetTemplateRowSize(reply.Template());
    for (const size_t column : holes) {
        if (column >= objects.size())
            continue;
        const std::optional<ConstBytes> cell =
            Slice(ConstBytes(reply.ValueArea()), row * rowSize + objects[column].valueOffset,
                  objects[column].length);
        if (!cell || std::ranges::all_of(*cell, [](BYTE byte) { return byte == 0; }))
            lacking.push_back(column);
    }
    return lacking;
}

}  // namespace

CPopWnd::CPopWnd(SHORT popupID) : CPopupWindow(popupID, {pictures::kTableIcon, kButtons, kPanes}) {}

GridTable* CPopWnd::Table(int number) const {
    return number >= 0 && number < std::ssize(m_tables) ? m_tables[number].get() : nullptr;
}

std::vector<POPBROKER*> CPopWnd::Descriptors() {
    std::vector<POPBROKER*> descriptors;
    for (const auto& table : m_tables)
        descriptors.push_back(&table->Descriptor());
    return descriptors;
}

std::string CPopWnd::FullTitle() const {
    const GridTable& first = *m_tables.front();
    return JoinTitles(first.title, TextOf(first.Descriptor().szTitle));
}

bool CPopWnd::IsGroupBar() const {
    return !m_tables.empty() && m_tables.front()->Descriptor().Has(kOptionGroupBar);
}

int CPopWnd::iAddPopbroker(HGLOBAL hPopbroker) {
    std::optional<POPBROKER> descriptor = ReadDescriptor(hPopbroker);
    int error = descriptor ? 0 : POPERR_NOMEM;
    if (descriptor && !descriptor->Has(kOptionTable | kOptionGroupBar))
        descriptor->dwOption |= kOptionTable;
    if (!error) {
        const MibSession session;
        TraceAgent(descriptor->stDesc.ulAgentDBID);
        error = session ? iBuildService(*descriptor, m_tables) : POPERR_MIB;
    }
    if (!error && !CreateCascaded(FullTitle(), PopupDefinition(*descriptor).WindowSize()))
        error = POPERR_WINDOW;
    if (error) {
        m_tables.clear();
        ClosePopup();
    }
    return error;
}

// The server is told last, because it may call back.
void CPopWnd::vRemovePopbroker() {
    const auto count = static_cast<int>(m_tables.size());
    UnregisterSheet();
    UnregisterChart();
    m_tables.clear();
    m_clicked.reset();
    ClosePopup();
    for (int j = 0; j < count; ++j)
        popup_server::Delete(wRequestID(PopupId(), j));
    if (g_shuttingDown && AllPopups().empty())
        popup_server::PostFreeDll();
}

void CPopWnd::OnClose() {
    vRemovePopbroker();
}

void CPopWnd::OnShutdown() {
    g_shuttingDown = true;
    vRemovePopbroker();
}

void CPopWnd::OnDeviceChanged() {
    SetWindowText(FullTitle());
    Invalidate();
}

void CPopWnd::iOnPollStatus(int table, WORD status) {
    if (GridTable* polled = Table(table)) {
        polled->status = status;
        vUpdatePane(kPaneStatus);
    }
}

void CPopWnd::iOnService(int table, HGLOBAL reply) {
    GridTable* polled = Table(table);
    if (!polled)
        return;
    const MibReplyView view(reply);
    polled->status = iGetReplyStatus(view.Header());
    if (polled->status == POLLST_OK && !polled->TakeValues(view, *m_tables.front()))
        polled->status = POLLST_BADPARSING;
    OnAnswered(table);
}

// A walk comes in parts, each row once; the last part has another status than POLLST_MORE.
void CPopWnd::iOnRangeService(int table, HGLOBAL reply) {
    GridTable* polled = Table(table);
    if (!polled)
        return;
    const MibReplyView view(reply);
    polled->status = iGetReplyStatus(view.Header(), true);
    const bool more = polled->status == POLLST_MORE;
    // A walk that the end of the agent's view cost a column ends with "Bad index", but the rows
    // that it brought are valid: they are shown, and the cells that they lack say so.
    const bool rowsCame = polled->status == POLLST_OK || more ||
                          (polled->status == POLLST_BADINDEX && view.Status() == XltrStatus::Ok);
    if (polled->spoiled) {
        if (more)
            return;
        polled->spoiled = false;
        polled->status = POLLST_BADPARSING;
    } else if (rowsCame) {
        DecodeRows(*polled, view);
        polled->spoiled = more && polled->status == POLLST_BADPARSING;
    }
    // The round ends with the walk's last part.
    if (more)
        return;
    // A walk that failed on its way keeps the rows of the last one beyond those it brought.
    const bool walked = std::exchange(polled->walking, false);
    if (polled->status == POLLST_OK || (rowsCame && polled->status == POLLST_BADINDEX)) {
        if (walked)
            polled->rows.resize(polled->walkCursor);
        polled->CompleteRound();
    }
    OnAnswered(table);
}

void CPopWnd::DecodeRows(GridTable& table, const MibReplyView& reply) {
    if (!std::exchange(table.walking, true)) {
        table.walkCursor = 0;
        table.lacking.clear();
    }
    const std::vector<size_t> holes = reply.ColumnsWithHoles();
    for (const size_t column : holes) {
        const std::string name = reply.ObjectName(column);
        if (std::ranges::count(table.lacking, name) == 0)
            table.lacking.push_back(name);
    }
    const bool dropsNameless = !table.indexDescription.empty();
    for (size_t n = 0; n < reply.RowCount(); ++n) {
        // A row goes in only once it is whole and named, so that a row left out, or one that does
        // not decode, leaves the row in its place and its counters as they were.
        const size_t at = table.walkCursor;
        GridRow row = at < table.rows.size() ? table.rows[at] : GridRow{};
        if (!table.TakeRow(reply.Row(n), HolesOfRow(reply, n, holes), row, *m_tables.front())) {
            table.status = POLLST_BADPARSING;
            return;
        }
        if (dropsNameless && row.name.empty())
            continue;
        if (at == table.rows.size())
            table.rows.push_back(std::move(row));
        else
            table.rows[at] = std::move(row);
        ++table.walkCursor;
    }
}

void CPopWnd::OnAnswered(int table) {
    m_answered |= 1U << table;
    if (m_answered != (1U << m_tables.size()) - 1)
        return;
    m_answered = 0;
    const POPBROKER& first = m_tables.front()->Descriptor();
    if (IsWindowVisible(m_hWnd) || first.Has(kOptionHeldBack))
        NotifyOrRefresh();
    else
        ShowFirstTime(std::ranges::any_of(
            m_tables, [](const auto& each) { return each->Has(kTableWalked); }));
}

// The first complete walk only primes the counters, so the tables are asked again at once.
void CPopWnd::ShowFirstTime(bool afterWalk) {
    ShowWindow(SW_SHOWNORMAL);
    if (afterWalk) {
        vResetCounter(false);
        vOnValidate();
    }
    Register();
    if (!IsOpen())
        return;
    vUpdateToolBar();
    vUpdatePane(kPaneStatus);
}

void CPopWnd::NotifyOrRefresh() {
    const POPBROKER& first = m_tables.front()->Descriptor();
    if (IsWindowVisible(first.hOwner) && !IsBadCodePtr(first.lpfnNotify)) {
        std::array<HGLOBAL, kMaxTables> blocks{};
        for (size_t j = 0; j < m_tables.size(); ++j)
            blocks[j] = m_tables[j]->Block();
        first.lpfnNotify.Get()(MAKELONG(PopupId(), first.wOutput), blocks.data(), 0);
        return;
    }
    vSendHelperData();
    vUpdateToolBar();
    vUpdatePane();
}

}  // namespace marquent::gridpop
