// Zoom, Options, Save and Print, and a popup's dealings with the sheet program.
#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "popups/frame/server_link.h"
#include "popups/frame/tab_export.h"
#include "trendpop/dialogs.h"
#include "trendpop/pop_wnd.h"
#include "trendpop/print_job.h"
#include "trendpop/trend_table.h"

namespace marquent::trendpop {
namespace {

// Carries out a popup's commands and keeps a table display registered at the sheet program. The
// dialogs and message boxes let other messages run while they wait, so a handler asks IsOpen again
// before it goes on to use Current or the items. m_sheetId ties the sheet traffic together:
// FollowDisplayMethod sets it, UnregisterSheet clears it, and TellSheet sends nothing while it is
// 0. The Options dialog's results are applied in the order history, line, display method, and the
// table is refreshed after that.
constexpr DWORD kMethods = kOptionTable | kOptionLineChart;

constexpr WORD kNoMemoryString = 120;
const StringTable kStrings{
    {kNoMemoryString, "Failed to allocate enough memory for data history recording."}};

struct Sampling {
    // Seconds between two samples. With the minutes of history it fixes their number: 10 seconds
    // over 2 minutes are 12 samples.
    SHORT interval;
    WORD minutes;
};

// Adjusts what the user chose to a number of samples that can be kept and drawn. Nothing if the
// user will not have that.
std::optional<Sampling> FitSampling(HWND owner, Sampling wanted) {
    constexpr int kTooFew = 10;
    constexpr SHORT kShortestInterval = 10;
    // Too many samples lengthen the interval and leave the history's length alone, and the user
    // has to agree.
    if (SampleCount(wanted.minutes, wanted.interval) > kMaxSamples) {
        wanted.interval = ShortestInterval(wanted.minutes);
        const std::string question = Format(
            "Maximum sampling points allowed is %d.\nPolling interval has to be adjusted to %d "
            "sec..\nDo you want to do this ?",
            kMaxSamples, wanted.interval);
        if (MessageBox(owner, question, GetWindowText(owner), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return std::nullopt;
    }
    // Ten minutes at 120 seconds would give 5 samples, which is too few. The interval then becomes
    // 10 * 5 = 50 seconds, and 600 / 50 = 12.
    if (SampleCount(wanted.minutes, wanted.interval) >= kTooFew)
        return wanted;
    // Both of these give 12 samples.
    wanted.interval = static_cast<SHORT>(wanted.minutes * 5);
    // One minute would need 5 seconds, below the shortest interval, so it becomes two minutes at
    // 10 seconds.
    return wanted.interval >= kShortestInterval ? wanted : Sampling{kShortestInterval, 2};
}

}  // namespace

bool CPopWnd::OnCmdMsg(WORD id, LPARAM) {
    vOnCommand(id);
    return true;
}

bool CPopWnd::IsCommandEnabled(WORD id) const {
    // m_current is tested first because Current would index m_items with -1 in a closed popup.
    return id != kZoomCommand ||
           (m_current != kNone && Current().Has(kOptionLineChart) && !m_sheetId);
}

void CPopWnd::vOnCommand(WORD command) {
    switch (command) {
    case kZoomCommand:
        return vOnZoom();
    case kOptionsCommand:
        return vOnOptions();
    case kSaveCommand:
        return vOnSave();
    case kPrintCommand:
        return vOnPrint();
    default:
        return;
    }
}

void CPopWnd::vOnZoom() {
    CZoomDlg dialog(m_hWnd, FullTitle(Current()));
    dialog.range = m_range;
    dialog.automatic = Current().Has(kOptionAutoRange);
    if (dialog.DoModal() != IDOK || !IsOpen())
        return;

    if (!dialog.automatic) {
        m_range = YRange::Between(dialog.range.from, dialog.range.to);
    } else if (!Current().Has(kOptionAutoRange)) {
        // Changing to automatic starts at 0 to 1 and raises the top to one above the highest peak:
        // peaks of 12 and 40 give 0 to 41. If automatic was on already, the range stays as it is.
        m_range = {0, 1};
        for (const TrendItem* item : Items()) {
            for (const TrendLine& line : item->lines)
                m_range.to = std::max(m_range.to, Saturated(line.peak + 1));
        }
    }
    ChangeItemOptions(dialog.automatic ? DWORD{kOptionAutoRange} : 0, kOptionAutoRange);
    Invalidate();
    InvalidateOwner();
}

void CPopWnd::vOnOptions() {
    // A copy, because ApplyHistory alters the descriptor and the comparisons below need the values
    // the dialog started from.
    const POPBROKER before = Current().Descriptor();
    CTrendOptionsDlg dialog(m_hWnd, FullTitle(Current()));
    for (const TrendLine& line : Current().lines) {
        if (!m_multiItems)
            dialog.lineNames.push_back(line.name);
    }
    dialog.line = before.iLine;
    dialog.pollInterval = before.iPollInt;
    dialog.history = before.uHistory;
    // Without a sheet program there is no method to choose; a 0 that comes back skips the method
    // change below.
    dialog.options = g_sheetProgram.Exists() ? before.dwOption : 0;
    dialog.showsCoordinates = m_showsCoordinates;
    if (dialog.DoModal() != IDOK || !IsOpen())
        return;

    m_showsCoordinates = dialog.showsCoordinates;
    ApplyHistory(dialog.pollInterval, dialog.history);
    if (!IsOpen())
        return;
    if (dialog.line != before.iLine)
        ApplyLine(dialog.line);
    // The rest of the word may have changed while the dialog was open.
    const bool wasRegistered = m_sheetId != 0;
    // The exclusive or leaves the bits that differ and the mask keeps the two methods, so other
    // differing bits register or unregister nothing.
    if (dialog.options && (dialog.options ^ before.dwOption) & kMethods) {
        ChangeItemOptions(dialog.options & kMethods, kMethods);
        FollowDisplayMethod();
    }
    // A fresh registration has already carried the data. If the popup has just been unregistered,
    // vSendHelperData returns at once.
    if (wasRegistered)
        vSendHelperData();
    Invalidate();
    InvalidateOwner();
}

// Each item may have an interval and a history of its own: those that differ from the dialog's
// take the dialog's.
void CPopWnd::ApplyHistory(SHORT interval, WORD minutes) {
    const auto differs = [&](int number) {
        const TrendItem* item = Item(number);
        return item &&
               (item->Descriptor().iPollInt != interval || item->Descriptor().uHistory != minutes);
    };
    // Numbers rather than pointers: an item can disappear while the question is open, so each
    // number is looked up again before use.
    std::vector<int> changing;
    for (int number = 0; number < kMaxItems; ++number) {
        if (differs(number))
            changing.push_back(number);
    }
    if (changing.empty())
        return;
    const std::optional<Sampling> sampling = FitSampling(m_hWnd, {interval, minutes});
    if (!sampling || !IsOpen())
        return;
    bool lacksMemory = false;
    for (const int number : changing) {
        if (!Item(number))
            continue;
        // Resizing comes first, so an item that lacks memory keeps its old history and interval
        // while the others still change.
        if (!Item(number)->bResizeHistory(SampleCount(sampling->minutes, sampling->interval))) {
            lacksMemory = true;
            continue;
        }
        Item(number)->Descriptor().uHistory = sampling->minutes;
        // apptrend has no server that could accept.
        if (sampling->interval != Item(number)->Descriptor().iPollInt &&
            popup_server::ChangeInterval(wRequestID(PopupId(), number), sampling->interval) &&
            Item(number))
            Item(number)->Descriptor().iPollInt = sampling->interval;
    }
    if (lacksMemory)
        MessageBox(m_hWnd, LoadString(kNoMemoryString), GetWindowText(), MB_OK | MB_ICONSTOP);
}

void CPopWnd::ApplyLine(SHORT line) {
    for (TrendItem* item : Items()) {
        // An item without this line keeps its own line and title.
        if (const TrendLine* shown = item->Line(line)) {
            item->Descriptor().iLine = line;
            item->title = shown->name;
        }
    }
    // The window title keeps its form: the full title if it had a " - ", else the bare title of
    // the current item.
    const bool namesDevice = GetWindowText().find(" - ") != std::string::npos;
    SetWindowText(namesDevice ? FullTitle(Current()) : Current().title);
}

void CPopWnd::vOnSave() {
    SaveTabFile(m_hWnd, "Save " + FullTitle(Current()), "*.tab",
                [this] { return ExportText(Items()); });
}

void CPopWnd::vOnPrint() {
    constexpr int kInset = 6;
    const std::string title = "Print " + FullTitle(Current());
    // The sheet program prints its table itself and needs just the title.
    if (m_sheetId) {
        const FarText text(title);
        TellSheet(SheetCommand::Print, {.text1 = text.Pointer()});
        return;
    }
    PrintPage(m_hWnd, title, [this](CDC& dc, const CRect& page) {
        const ChartLayout layout = ChartLayout::vLayoutLegend(
            page.Inflated(-kInset, -kInset), static_cast<int>(Legend().size()), YLabelsReach());
        DrawScaleAndLegend(dc, layout, Medium::Paper);
        vDrawXAxis(dc, layout, Current(), Medium::Paper);
        vDrawLines(dc, layout.chart, Medium::Paper);
    });
}

// Registers at the sheet program or unregisters, as the current item's method asks.
void CPopWnd::FollowDisplayMethod() {
    if (!Current().Has(kOptionTable)) {
        UnregisterSheet();
        m_sheetRefused = false;
    } else if (!m_sheetId && !m_sheetRefused) {
        // The request holds pointers into header and data, so both must live until Send has
        // returned.
        const FarText header(vGetSheetHeader(Current()));
        const FarText data(vGetSheetData(Items()));
        SHEETREQ request{.wCmd = SheetCommand::Register,
                         .hWnd = m_hWnd,
                         .wStyle = kSheetStyleTable,
                         .text1 = header.Pointer(),
                         .data = data.Pointer()};
        SetScreenArea(request, m_hWnd, ContentRect());
        // The id comes back in the request. A failed Send or an id of 0 counts as a refusal.
        if (g_sheetProgram.Send(request))
            m_sheetId = request.wID;
        m_sheetRefused = !m_sheetId;
    }
    // IsCommandEnabled looks at m_sheetId for Zoom, so the toolbar has to follow every change of
    // it.
    vUpdateToolBar();
}

void CPopWnd::UnregisterSheet() {
    // Sent before the id is cleared, since TellSheet drops a command without one.
    TellSheet(SheetCommand::Unregister);
    m_sheetId = 0;
}

void CPopWnd::TellSheet(SheetCommand command, SHEETREQ request) const {
    request.wCmd = command;
    request.wID = m_sheetId;
    if (m_sheetId)
        g_sheetProgram.Send(request);
}

void CPopWnd::TellSheetArea(SheetCommand command) const {
    SHEETREQ request;
    SetScreenArea(request, m_hWnd, ContentRect());
    TellSheet(command, request);
}

void CPopWnd::vSendHelperData() const {
    if (!m_sheetId || !IsWindowVisible(m_hWnd))
        return;
    const FarText data(vGetSheetData(Items()));
    TellSheet(SheetCommand::Data, {.data = data.Pointer()});
}

}  // namespace marquent::trendpop
