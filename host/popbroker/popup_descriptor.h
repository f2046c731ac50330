// POPBROKER: one thing that a popup is to show. A library copies it and never writes to the host's.
#pragma once

#include "host/objgate/objgate.h"

namespace marquent {

// The bits of dwOption. Some of the low ones mean one thing to the trend popups and another to the
// value popup, and have a name for each.
enum PopupOption : DWORD {
    kOptionLineChoice = 0x00000001,  // all lines are kept, and iLine is drawn
    kOptionGroupChoice = 0x00000001,
    kOptionMethodChoice = 0x00000002,  // the Options dialog offers the display method
    kOptionPercent = 0x00000004,
    kOptionNumbers = 0x00000008,
    kOptionLogScale = 0x00000010,
    kOptionAutoRange = 0x00000020,
    kOptionOwnerLegend = 0x00000040,
    kOptionMultiItems = 0x00000080,  // all lines are drawn, and the popup takes no further item
    kOptionAlarm = 0x00000100,

    // Display methods.
    kOptionCallBack = 0x00001000,
    kOptionTextList = 0x00002000,
    kOptionTable = 0x00004000,
    kOptionLineChart = 0x00008000,
    kOptionPieChart = 0x00010000,
    kOptionGroupBar = 0x00020000,

    // State that the libraries keep; IXCHANGEOPTION leaves it alone.
    kOptionOwnWindow = 0x01000000,
    kOptionInOwner = 0x02000000,  // it draws into rcOwner
    kOptionShown = 0x04000000,
    kOptionOwnerDrawing = 0x08000000,  // that drawing is switched on
    kOptionHeldBack = 0x10000000,      // neither happens until the host asks
    kOptionApplData = 0x20000000,      // the host pushes the counters; there is no MIB service
};
inline constexpr DWORD kChangeableOptions = 0x00FFFFFF;

// The values of stDesc.wDeviceType that popups tell apart.
enum PopupDeviceType : WORD {
    kDeviceTypePort = 1,
    kDeviceTypeSlot = 2,
    kDeviceTypeBridge = 4,
    kDeviceTypeRing = 7,
    kDeviceTypeNmm = 8,
    kDeviceTypeNode = 9,
    kDeviceTypeSegment = 10,
    kDeviceTypeDce = 11,
    kDeviceTypeCluster = 12,
    kDeviceTypeSuperModule = 13,
    kDeviceTypeSwitch = 14,
    kDeviceTypeDomain = 15,
};

inline constexpr size_t kMaxPopupLines = 12;

// `source` is MAKELONG(popupID, wOutput). Each of `blocks` begins with a POPBROKER.
using PopupNotifyProc = void(DWORD source, HGLOBAL* blocks, SHORT reason);

struct [[gnu::packed]] POPBROKER {
    HWND hOwner{};
    RECT rcOwner{};  // in the owner's client area
    FarProc<PopupNotifyProc> lpfnNotify{};
    NETADDRESS stAddr;
    char szGroup[27] = {};
    AGENTDESC stDesc;
    MibInstance stInst;
    WORD wTimeOut = 0;  // seconds
    char szRComm[26] = {};
    char szWComm[26] = {};
    char szTitle[27] = {};
    char szHeader[60] = {};  // in place of the instance's caption
    char szINI[14] = {};     // the definition, in the platform directory
    SHORT iPollInt = 0;      // seconds; below 0, a single poll
    WORD uHistory = 0;       // minutes
    SHORT iYFrom = 0;
    SHORT iYTo = 0;
    double dAlarm[kMaxPopupLines] = {};
    WORD wOutput = 0;
    DWORD dwOption = 0;
    SHORT iLine = 0;  // trends: the line to show, from 1; tables: a mask of the groups to show
    BYTE byAnalyzer = 0;

    bool Has(DWORD anyOfOptions) const { return (dwOption & anyOfOptions) != 0; }
};
static_assert(Record<POPBROKER> && sizeof(POPBROKER) == 390);
static_assert(offsetof(POPBROKER, stInst) == 70 && offsetof(POPBROKER, szINI) == 263 &&
              offsetof(POPBROKER, dwOption) == 383);

}  // namespace marquent
