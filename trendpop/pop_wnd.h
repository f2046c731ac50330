// A trend popup: up to eight items, the chart of their histories, and its commands.
#pragma once

#include <array>
#include <bitset>

#include "popups/frame/helper_program.h"
#include "popups/frame/popup_window.h"
#include "trendpop/chart.h"

namespace marquent::trendpop {

inline constexpr int kMaxItems = 8;
inline constexpr int kAllItems = -1;

enum TrendCommand : WORD { kZoomCommand = 32800, kOptionsCommand, kSaveCommand, kPrintCommand };

inline HelperProgram g_sheetProgram(kSheetProgram);

// Once it has been closed it has no items, and so no current item. Every function but the first few
// needs one: Find gives only popups that have, and whoever waits asks IsOpen afterwards.
class CPopWnd final : public CPopupWindow {
public:
    explicit CPopWnd(SHORT popupID);

    static CPopWnd* Find(SHORT popupID) { return static_cast<CPopWnd*>(FindLivePopup(popupID)); }

    // The new item's number, or a PopupError. A popup that is left without an item is closed.
    int iAddPopbroker(HGLOBAL hPopbroker);
    void vRemovePopbroker() override { vRemovePopbroker(kAllItems); }
    void vRemovePopbroker(int item);

    // Null for a free place and for any other number.
    TrendItem* Item(int item) const;
    std::vector<POPBROKER*> Descriptors() override;
    bool IsMultiItems() const { return m_multiItems; }

    TrendItem& Current() const { return *m_items[m_current]; }
    std::vector<TrendItem*> Items() const;

    void iOnPollStatus(int item, WORD status) override;
    void iOnService(int item, HGLOBAL reply) override;
    void iOnApplData(int item, HGLOBAL counters);

    // For the exports. IXSHOWPOPUP 0 or 1 for a popup with a window of its own.
    void ShowOwnWindow(SHORT how);
    void vShowPopupWnd();
    void vHidePopupWnd();
    void ChangeItemOptions(DWORD options, DWORD cleared = 0);
    void RemoveAlarmItem();
    void SetRange(YRange range) { m_range = range; }
    void FollowDisplayMethod();
    void RefreshChart();
    void iRedraw(CDC* dc, RedrawTarget target);
    void iOnOwnerMouseDown(CPoint point);
    void vOnCommand(WORD command);

private:
    static constexpr int kNone = -1;

    // Items and poll rounds: pop_wnd.cpp.
    int AddItem(const POPBROKER& descriptor);
    void AdoptSettings(POPBROKER& descriptor);
    void TakeIn(int number, std::unique_ptr<TrendItem> item);
    void OnSuccess(int item);
    void OnAnswered(int item);
    void vAppendSamples();
    void iRaiseAlarm(const TrendItem& item, int line, float value) const;
    bool FollowsDeviceStore(const POPBROKER& descriptor) const override;
    void OnDeviceChanged() override;
    void OnClose() override;
    static std::string FullTitle(const TrendItem& item);

    // Drawing: pop_wnd_drawing.cpp.
    std::vector<LegendEntry> Legend() const;
    ChartLayout WindowLayout() const;
    ChartLayout vGetOwnerChartRect() const;
    CRect vGetContentRect() const;
    YScale ScaleOf(const CRect& chart, const TrendItem& item) const;
    const char* YUnit() const;
    int YLabelsReach() const;
    std::optional<int> AlarmY(const CRect& chart) const;
    std::string Caption() const;
    void DrawScaleAndLegend(CDC& dc, const ChartLayout& layout, Medium medium) const;
    void vDrawLines(CDC& dc, const CRect& chart, Medium medium) const;
    void InvalidateOwner() const;
    void vNewSample();
    void vUpdateToolBar();
    void vUpdatePane();
    void OnPaint() override;
    void OnSize(int width, int height) override;
    void OnMove() override;

    // The mouse: pop_wnd_mouse.cpp.
    bool bLegendHitTest(CPoint point, const ChartLayout& layout);
    void InvertDragLine(CDC& dc) const;
    void ShowCoordinates(CPoint point);
    void OnLButtonDown(WORD flags, CPoint point) override;
    void OnMouseMove(WORD flags, CPoint point) override;
    void OnLButtonUp(WORD flags, CPoint point) override;
    void OnCancelMode() override;

    // Commands and the sheet program: pop_wnd_commands.cpp.
    bool OnCmdMsg(WORD id, LPARAM lParam) override;
    bool IsCommandEnabled(WORD id) const override;
    void vOnZoom();
    void vOnOptions();
    void vOnSave();
    void vOnPrint();
    void ApplyHistory(SHORT interval, WORD minutes);
    void ApplyLine(SHORT line);
    void TellSheet(SheetCommand command, SHEETREQ request = {}) const;
    void TellSheetArea(SheetCommand command) const;
    void vSendHelperData() const;
    void UnregisterSheet();

    std::array<std::unique_ptr<TrendItem>, kMaxItems> m_items;
    int m_current = kNone;
    int m_failed = kNone;
    int m_alarmItem = kNone;
    int m_alarmLine = kNone;
    std::bitset<kMaxItems> m_answered;
    YRange m_range;
    bool m_multiItems = false;
    bool m_showsCoordinates = false;
    // Once the host has shown or hidden the window, or the popup has shown it itself, only the host
    // and the user show and hide it.
    bool m_showSettled = false;
    WORD m_sheetId = 0;  // 0: not registered
    // A sheet program that refused is asked again only after another method has been chosen.
    bool m_sheetRefused = false;
    std::optional<int> m_dragY;  // of the alarm line while it is being dragged
};

}  // namespace marquent::trendpop
