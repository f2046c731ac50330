#include "swpoll/notices.h"

#include "platform/framework/win_app.h"
#include "platform/system/string_table.h"

namespace marquent::swpoll {
namespace {

const StringTable kTexts{
    {IDR_MAINFRAME, "Swpoll"},
    {AFX_IDS_APP_TITLE, "Swpoll"},
    {IDS_SETTINGS_FILE, "SWPOLL.INI"},
    {IDS_CAPTION, "Dovetap Server"},
    {IDS_CANNOT_IDENTIFY, "DT-001: Cannot identify device (Address: %s)"},
    {IDS_IDENTIFICATION_FAILED, "DT-003: Device (Address: %s)\nIdentification failed."},
    {IDS_TRY_AGAIN,
     "DT-004: Unable to identify device\n(Address: %s)\nRetry Count = %d\n\nTry Again?"},
    {IDS_CANNOT_SUBMIT, "DT-039: Error in submitting MIB (%s) for device %s = %d"},
    {IDS_CANNOT_WRITE_ENTRY, "Entry %u (%s) cannot be written to %s: %s."},
    {IDS_ROWS_LEFT_OUT, "%s: %s; %zu row%s left out."},
    {IDS_CANNOT_REMOVE_ENTRY, "Entry %u (%s) cannot be removed from %s: %s."},
};

}  // namespace

int vMessageBox(const std::string& text, WORD type) {
    const CWnd* mainWindow = AfxGetApp()->m_pMainWnd;
    if (!mainWindow)
        return SafeAnswer(type);
    return MessageBox(mainWindow->GetSafeHwnd(), text, LoadString(IDS_CAPTION), type);
}

}  // namespace marquent::swpoll
