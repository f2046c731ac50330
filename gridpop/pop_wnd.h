// A table popup: up to three tables of one device, shown by the sheet program or, as group bars,
// by the chart program, and the commands that concern them.
#pragma once

#include "gridpop/table_text.h"
#include "host/popbroker/chart_protocol.h"
#include "popups/frame/helper_program.h"
#include "popups/frame/popup_window.h"

namespace marquent::gridpop {

enum GridCommand : WORD {
    kValidateCommand = 32800,
    kResetCommand,
    kOptionsCommand,
    kSaveCommand,
    kPrintCommand,
};
inline constexpr WORD kFirstRowCommand = 32101;
inline constexpr size_t kRowMenuEntries = 8;

inline HelperProgram g_sheetProgram(kSheetProgram);
inline HelperProgram g_chartProgram(kChartProgram);

// Set by the shutdown broadcast: the last popup to close then tells the server that the library
// may go.
inline bool g_shuttingDown = false;

// A popup's tables, with their requests, are all made before its window is. Once closed it has
// none: Find gives only popups that have, and whoever waits asks IsOpen afterwards.
class CPopWnd final : public CPopupWindow {
public:
    explicit CPopWnd(SHORT popupID);

    static CPopWnd* Find(SHORT popupID) { return static_cast<CPopWnd*>(FindLivePopup(popupID)); }

    // 0 or a PopupError; after an error the popup has closed.
    int iAddPopbroker(HGLOBAL hPopbroker);
    void vRemovePopbroker() override;

    std::vector<POPBROKER*> Descriptors() override;
    const Tables& AllTables() const { return m_tables; }
    GridTable* Table(int number) const;

    void iOnPollStatus(int table, WORD status) override;
    void iOnService(int table, HGLOBAL reply) override;
    void iOnRangeService(int table, HGLOBAL reply);

private:
    // Set-up and poll rounds: pop_wnd.cpp.
    void OnAnswered(int table);
    void ShowFirstTime(bool afterWalk);
    void NotifyOrRefresh();
    void OnDeviceChanged() override;
    void OnClose() override;
    void OnShutdown() override;
    std::string FullTitle() const;
    bool IsGroupBar() const;
    void DecodeRows(GridTable& table, const MibReplyView& reply);

    // Drawing: pop_wnd_drawing.cpp.
    void OnPaint() override;
    void OnSize(int width, int height) override;
    void OnMove() override;
    void vUpdatePane(WORD pane = 0);
    void vUpdateToolBar();

    // Commands: pop_wnd_commands.cpp.
    bool OnCmdMsg(WORD id, LPARAM lParam) override;
    bool IsCommandEnabled(WORD id) const override;
    void vOnValidate();
    void vResetCounter(bool byUser);
    void vOnOptions();
    void vOnSave();
    void vOnPrint();

    // The helper programs: helpers.cpp.
    int iRegisterSheet();
    int iRegisterChart();
    void Register();
    void UnregisterSheet();
    void UnregisterChart();
    void vSendHelperData();
    void TellArea(WORD command);
    void FitWindowTo(CSize table);
    bool FillChart(CHARTREQ& request, bool allocate);

    // Row menus: row_menu.cpp.
    const MessageMap& GetMessageMap() const override;
    LRESULT OnRowClick(WPARAM, LPARAM lParam);
    std::optional<std::pair<int, size_t>> FindRow(int number) const;
    void vOnRowMenu(size_t entry);

    Tables m_tables;
    WORD m_answered = 0;  // a bit for each table whose reply of this round has come
    WORD m_sheetId = 0;   // 0: not registered
    WORD m_chartId = 0;
    std::array<OwnedBlock, 4> m_chartBlocks;
    std::optional<std::pair<int, size_t>> m_clicked;  // table and row
};

}  // namespace marquent::gridpop
