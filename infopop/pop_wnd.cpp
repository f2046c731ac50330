// A value popup's set-up from the host's descriptor, its one poll request, and the replies to it.
#include "infopop/pop_wnd.h"

#include "platform/system/clock.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "popups/frame/definition.h"
#include "popups/frame/pictures.h"
#include "popups/frame/popup_trace.h"
#include "popups/frame/server_link.h"

namespace marquent::infopop {
namespace {

const StringTable kStrings{
    {kValidateCommand, "Validate data\nValidate"},
    {kResetCommand, "Reset counter\nReset"},
    {kOptionsCommand, "Show option dialog box\nOptions"},
    {kApplyCommand, "Apply change\nApply"},
    {kCancelCommand, "Cancel change\nCancel"},
    {kPaneStatus, " "},
    {kPaneDate, "99/99/99"},
    {kPaneTime, "99:99:99"},
    {kPaneText, "Delta"},
    {kPaneSpare, " "},
    {kSetFormatError, "Error in formatting data to set MIB object(s)."},
    {kSetSubmitError, "Failed to submit request to set MIB object(s)."},
    {kGroupChangeError, "Failed to change MIB information."},
};

const ToolButton kButtons[] = {
    {kValidateCommand, pictures::kValidate}, {kResetCommand, pictures::kReset},
    {kOptionsCommand, pictures::kOptions},   {},
    {kApplyCommand, pictures::kApply},       {kCancelCommand, pictures::kCancel}};

constexpr StatusPane kPanes[] = {{kPaneStatus, kStatusPaneWidth},
                                 {kPaneDate},
                                 {kPaneTime},
                                 {kPaneText},
                                 {kPaneSpare, StatusPane::kStretches}};

constexpr CSize kWindowSize{350, 240};
constexpr std::string_view kRedundancyGroup = "Redundancy";

}  // namespace

DWORD ShownCount(const CounterState& counter, CounterMode mode, bool baseline) {
    // Without a baseline, Delta falls through to the last return and shows the same as Total.
    if (baseline && mode == CounterMode::Delta)
        return counter.accumulated;
    // A reading of 130 after 100 gives 30, and one of 20 after 100 gives 20.
    if (mode == CounterMode::Rate)
        return counter.current >= counter.previous ? counter.current - counter.previous
                                                   : counter.current;
    return counter.current;
}

CPopWnd::CPopWnd(SHORT popupID) : CPopupWindow(popupID, {pictures::kValueIcon, kButtons, kPanes}) {}

std::vector<POPBROKER*> CPopWnd::Descriptors() {
    // Descriptor() follows the lock, which holds something only from SetUp to vRemovePopbroker, so
    // it must not be called for a popup outside that span.
    if (!m_created || !IsOpen())
        return {};
    return {&Descriptor()};
}

int CPopWnd::iAddPopbroker(HGLOBAL hPopbroker) {
    const std::optional<POPBROKER> descriptor =
        hPopbroker ? ReadDescriptor(hPopbroker) : std::nullopt;
    const int result = descriptor ? SetUp(*descriptor) : POPERR_NOMEM;
    // Undoes a set-up broken off at any step. As m_created is set last, a failed popup is taken
    // down without a word to the server.
    if (result != 0)
        vRemovePopbroker();
    return result;
}

int CPopWnd::SetUp(const POPBROKER& given) {
    m_descriptorBlock = OwnedBlock::CopyOf(BytesOf(given), kSharedBlock);
    if (!m_descriptorBlock)
        return POPERR_NOMEM;
    m_descriptorLock = m_descriptorBlock.Lock();
    POPBROKER& descriptor = Descriptor();
    if (!descriptor.Has(kOptionPieChart | kOptionTextList))
        descriptor.dwOption |= kOptionTextList;

    const MibSession session;
    if (!session)
        return POPERR_MIB;
    if (descriptor.Has(kOptionGroupChoice) &&
        iGetMIBGroupNames(descriptor.stDesc, m_groups) != kMibOk) {
        TraceFailedCall("iGetMIBGroupNames()", kMibUnknownGroup);
        return POPERR_NOFORMULAMAP;
    }
    m_names = DeviceNames::Of(descriptor.stDesc);
    TraceAgent(descriptor.stDesc.ulAgentDBID);

    if (const int error = iBuildService(TextOf(descriptor.szGroup)))
        return error;
    m_pollRequest = m_spare.Handle();
    // A first set-up has no window yet, so this makes only the records, and the controls follow
    // after CreateCascaded. A call with the window already there makes them itself.
    if (const int error = iAllocData())
        return error;
    m_redundancy = TextOf(descriptor.szGroup) == kRedundancyGroup;
    if (!CreateCascaded(Caption(), kWindowSize))
        return POPERR_WINDOW;
    if (const int error = vCreateValueControls())
        return error;
    m_created = true;
    return 0;
}

// The device's own group of that name, or one for its medium, or for a single poll any at all.
OwnedBlock CPopWnd::FindGroupData(std::string_view group) const {
    const POPBROKER& descriptor = Descriptor();
    HGLOBAL data{};
    if (iGetMIBGroupData(group, &descriptor.stDesc, data) == kMibOk)
        return OwnedBlock(data);
    TraceFailedCall(Format("iGetMIBGroupData(%s)", std::string(group).c_str()), kMibUnknownGroup);
    const WORD medium = descriptor.stDesc.wMediaType;
    const std::string suffix = medium == kMediaEthernet    ? " (Ethernet)"
                               : medium == kMediaTokenRing ? " (TokenRing)"
                                                           : "";
    if (iGetMIBGroupData(std::string(group) + suffix, &descriptor.stDesc, data) == kMibOk)
        return OwnedBlock(data);
    if (descriptor.iPollInt < 0 && iGetMIBGroupData(group, nullptr, data) == kMibOk)
        return OwnedBlock(data);
    if (descriptor.iPollInt < 0) {
        TraceFailedCall(Format("iGetMIBGroupData(nullDesc,%s)", std::string(group).c_str()),
                        kMibUnknownGroup);
    }
    return {};
}

// The new request goes to m_spare, in place of whatever was there.
int CPopWnd::iBuildService(std::string_view group) {
    OwnedBlock data = FindGroupData(group);
    if (!data) {
        // A name that no group has is an error of its own. A group that exists, but not for this
        // device, is reported by the kind of device.
        if (!lpFindMIBGroup(group))
            return POPERR_MIB;
        switch (Descriptor().stDesc.wDeviceType) {
        case kDeviceTypeSegment:
            return POPERR_GROUPNOTFORSEGMENT;
        case kDeviceTypeRing:
            return POPERR_GROUPNOTFORRING;
        default:
            return POPERR_GROUPNOTFORDEVICE;
        }
    }
    // Built in a local, so that a failure leaves the request in m_spare as it was.
    OwnedRequest request;
    if (const int error = BuildPollRequest(std::move(data), Descriptor(), request))
        return error;
    m_spare = std::move(request);
    return 0;
}

bool CPopWnd::Register() {
    // The handle is read first, because m_spare may have given the request away by the time Add
    // returns.
    const HGLOBAL block = m_spare.Handle();
    if (!popup_server::Add(PopupId(), m_spare, Descriptor().iPollInt, 0))
        return false;
    // AcceptedService reads the descriptor, which is gone if the popup was closed during the call.
    if (IsOpen())
        AcceptedService(block);
    return true;
}

void CPopWnd::AcceptedService(HGLOBAL block) {
    m_pollRequest = block;
    // A single poll is answered once, and then the popup keeps its own copy of what it asked.
    if (Descriptor().iPollInt < 0)
        m_spare.Reset(hCopyMIBSvcHandle(block));
}

int CPopWnd::iAllocData() {
    // The controls go first, because their handles are kept in the records that are cleared next.
    vDestroyValueControls();
    m_values.clear();
    m_longestLabel = 0;
    const MibReplyView poll(m_pollRequest);
    m_groupFlags = poll.Template().GroupFlags();
    // A format from POPUP.INI goes into the poll's own objects, which its replies are read with.
    for (MibObjectRecord& object : poll.Template().Objects()) {
        ValueRecord& value = m_values.emplace_back();
        value.label = std::string(TextOf(object.label).substr(0, kMaxLabel));
        // Read before ApplyDisplayType gets hold of the object, so that TakeValue compares replies
        // with the type that the device sends.
        value.objectType = object.valueType;
        value.displayType = ApplyDisplayType(object);
        m_longestLabel = std::max(m_longestLabel, value.label.size());
    }
    m_sized = false;
    // A single poll has a negative interval, so even a group full of counters leaves this false.
    m_counters =
        Descriptor().iPollInt > 0 && std::ranges::any_of(m_values, &ValueRecord::IsCounter);
    // The new records have no history, so the baseline and the mode of the old ones must not carry
    // over to them.
    m_baseline = false;
    m_counterMode = CounterMode::Total;
    return m_hWnd ? vCreateValueControls() : 0;
}

void CPopWnd::vDestroyValueControls() {
    for (ValueRecord& value : m_values) {
        // The handle is cleared before the window is destroyed, so that whatever runs during the
        // destruction finds no control in the record.
        if (value.control)
            marquent::DestroyWindow(std::exchange(value.control, {}));
    }
    m_controlCount = m_editCount = m_holdCount = 0;
}

// The server is told last, because it may call back.
void CPopWnd::vRemovePopbroker() {
    // Clearing m_created before anything else keeps a second call, made from within this one, from
    // reporting the popup to the server twice.
    const bool registered = m_created;
    m_created = false;
    m_groups.clear();
    vDestroyValueControls();
    m_values.clear();
    m_spare.Reset();
    m_pollRequest = {};
    // The lock goes before the block it points into.
    m_descriptorLock = {};
    m_descriptorBlock = {};
    ClosePopup();
    if (registered)
        popup_server::Delete(PopupId());
}

void CPopWnd::iOnPollStatus(int part, WORD status) {
    // The popup has one request, so a status for any other part is not its own.
    if (part != 0)
        return;
    m_status = status;
    vUpdatePane(kPaneStatus);
}

void CPopWnd::iOnService(int part, HGLOBAL reply) {
    if (part != 0)
        return;
    const MibReplyView view(reply);
    m_status = iGetReplyStatus(view.Header());
    if (m_status == POLLST_OK)
        TakeReply(view);
    // TakeReply draws, and drawing can end the popup, for instance when its owner window has gone.
    // After that there is no descriptor to read.
    if (!IsOpen())
        return;
    if (!IsVisible() && (Has(kOptionOwnerDrawing) || ShowsItself(Descriptor())))
        ShowAfterFirstReply();
    else {
        vUpdateToolBar(false);
        vUpdatePane();
    }
    // The answered single poll is finished with, so the popup goes back to its own copy, which
    // AcceptedService made.
    if (Descriptor().iPollInt < 0 && m_spare)
        m_pollRequest = m_spare.Handle();
}

void CPopWnd::TakeReply(const MibReplyView& reply) {
    const MibRow row = reply.Row(0);
    // The values are taken in order, and the first that is missing or of another type ends the
    // loop. The date and time then stay those of the last good reply, and nothing is redrawn here.
    for (size_t number = 0; number < m_values.size(); ++number) {
        if (number >= row.size() || !TakeValue(number, row[number])) {
            m_status = POLLST_BADPARSING;
            return;
        }
    }
    if (m_redundancy)
        vCheckRedundancy();
    // One reading of the clock serves both, so that date and time agree at midnight.
    const std::time_t now = WallTime();
    m_date = DateText(now);
    m_time = ClockText(now);
    iRedraw(static_cast<RedrawTarget>(kRedrawWindow | kRedrawOwner));
}

bool CPopWnd::TakeValue(size_t number, const MibValue& value) {
    ValueRecord& record = m_values[number];
    // A value of another type than its object's is a reply of another shape.
    if (!value || static_cast<BYTE>(value.Type()) != record.objectType)
        return false;
    MibValue shown = value;
    if (record.IsCounter()) {
        // Take comes before ShownCount, since Rate compares the new reading with the one before.
        // The record keeps the readings themselves, and converted gets only the number for the
        // current mode.
        record.counter.Take(static_cast<DWORD>(value.Integer()));
        shown.SetInteger(ShownCount(record.counter, m_counterMode, m_baseline));
    }
    record.converted = std::move(shown);
    return true;
}

void CPopWnd::ShowAfterFirstReply() {
    m_sized = true;
    vShow();
    vUpdateToolBar(true);
    vUpdatePane(kPaneStatus);
}

void CPopWnd::vShow() {
    Descriptor().dwOption |= kOptionShown | kOptionOwnerDrawing;
    Descriptor().dwOption &= ~kOptionHeldBack;
    ShowWindow(SW_SHOWNORMAL);
}

void CPopWnd::vHide() {
    Descriptor().dwOption &= ~(kOptionShown | kOptionOwnerDrawing);
    ShowWindow(SW_HIDE);
}

std::string CPopWnd::Caption() const {
    return JoinTitles(TextOf(Descriptor().szGroup), TextOf(Descriptor().szTitle));
}

bool CPopWnd::FollowsDeviceStore(const POPBROKER&) const {
    return true;
}

void CPopWnd::OnDeviceChanged() {
    SetWindowText(Caption());
}

// The bits are cleared first, since vRemovePopbroker takes the descriptor away. Only a popup in a
// window of its own, and not drawn in its owner, ends here. Another is just hidden and stays
// registered, so vShow can bring it back.
void CPopWnd::OnClose() {
    Descriptor().dwOption &= ~(kOptionShown | kOptionOwnerDrawing);
    if (!Has(kOptionOwnWindow) || Has(kOptionInOwner))
        ShowWindow(SW_HIDE);
    else
        vRemovePopbroker();
}

}  // namespace marquent::infopop
