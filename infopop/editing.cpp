// Editing a value popup's writable values, and the SETs that carry the changes to the device.
#include "host/logonkit/logonkit.h"
#include "infopop/pop_wnd.h"
#include "platform/graphics/controls.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "popups/frame/popup_app.h"
#include "popups/frame/server_link.h"

namespace marquent::infopop {
namespace {

// Only the width at creation; vLayoutValueControls replaces it with what the window leaves free.
constexpr int kControlWidth = 140;
constexpr int kControlLine = 7;
constexpr int kLeastControlWidth = 100;
constexpr size_t kMaxControlText = 256;
// A SET names its value in the high byte of its tag, as the value's number + 1.
constexpr size_t kMostSettableValues = 254;
constexpr size_t kMaxCaption = 56;

// Stands for a value that a SET carries without changing it: iSubmitSet skips such a text, and a
// SET made up of nothing else is not sent.
constexpr std::string_view kLeaveAsItIs = "*";
constexpr std::string_view kStandAlone = "standAlone";

// The places in a redundancy group, counted from 0.
enum RedundancyValue : size_t {
    kRedundancyMode = 1,
    kUnitState = 2,
    kFirstAddress = 5,
    kSecondAddress = 6,
    kPeerState = 7,
    kPeerAddress = 8,
    kFirstPeerChoice = 9,
    kSecondPeerChoice = 11,
};
// This makes 9, so that places 0 to 8 can be used without further checks once HasRedundancyRules
// holds.
constexpr size_t kLeastRedundancyValues = kPeerAddress + 1;
// The five-value SET reaches place 11 and so needs at least 12 values; groups of up to 11 get the
// plain one.
constexpr size_t kMostPlainRedundancyValues = 11;
enum RedundancyRequest : int { kUnitRequest = 8, kPeerRequest = 10 };

bool IsSoftwareState(std::string_view state) {
    return state == "swActive" || state == "swStandby";
}

constexpr std::string_view kSoftwareOnly = "swRedOnly";
constexpr std::string_view kHardwareOnly = "hwRedOnly";

// What a mode of redundancy keeps from the unit's states.
std::vector<std::string_view> StatesLeftOut(std::string_view mode) {
    // Every mode but software-only ends up in the second case, so the caller has to turn other
    // modes away first.
    if (mode == kSoftwareOnly)
        return {"hwActive", "hwStandby"};
    return {"swActive", "swStandby"};
}

// Request n names value n - 2 in its tag, and so the two redundancy requests name values 6 and 8.
WORD TagOf(int request) {
    // Value 5 has request 7, which gives the tag 0x0600; ValueOfTag turns that back into 5.
    return static_cast<WORD>((request - 1) << 8);
}

int RequestOf(size_t value) {
    return static_cast<int>(value) + 2;
}

// A tag with an empty high byte names no value and yields 0. Without this case the subtraction
// would give -1, a huge number as size_t.
size_t ValueOfTag(WORD tag) {
    return tag < 0x100 ? 0 : (tag >> 8) - 1;
}

int LineOfText() {
    return kPopupBoldFont.Metrics().LineHeight();
}

}  // namespace

bool CPopWnd::MayChange() const {
    return iGetUserAccessLevel() != kAccessViewOnly && !(m_groupFlags & kMibGroupReadOnly);
}

// Creates a control for each writable value, a list where the object offers choices and an edit
// field otherwise. Read-only values keep no control, which other methods test before they touch
// one. Without the right to change values, no controls are made and that counts as success.
int CPopWnd::vCreateValueControls() {
    m_controlCount = m_editCount = 0;
    if (!MayChange())
        return 0;
    const MibReplyView poll(m_pollRequest);
    const std::span<const MibObjectRecord> objects = poll.Template().Objects();
    // The loop stops at the shortest of the three bounds: values and objects are read by the same
    // index, and a value past number 253 would have no place in the tag.
    for (size_t number = 0;
         number < std::min({m_values.size(), objects.size(), kMostSettableValues}); ++number) {
        const MibObjectRecord& object = objects[number];
        if (object.access != MibAccess::ReadWrite)
            continue;
        ValueRecord& value = m_values[number];
        // OnCmdMsg subtracts kFirstControlId again to find the value, so ids must follow the
        // values' numbers, gaps included.
        const auto id = static_cast<WORD>(kFirstControlId + number);
        const std::vector<std::string> choices = object.syntax == MibSyntax::Enumeration
                                                     ? object.OfferedChoices()
                                                     : std::vector<std::string>{};
        const CRect area = CRect::At({0, 0}, {kControlWidth, LineOfText() + kControlLine});
        value.control = CreateControl(choices.empty() ? ControlKind::Edit : ControlKind::Combo,
                                      m_hWnd, id, area);
        if (!value.control)
            return POPERR_CONTROLS;
        CControl(value.control).SetFont(kPopupBoldFont);
        // From here on a count above 0 also marks the control as a list, and 0 as an edit field.
        value.choices = static_cast<WORD>(choices.size());
        for (const std::string& choice : choices)
            CComboBox(value.control).AddString(choice);
        m_editCount += choices.empty();
        ++m_controlCount;
    }
    if (m_controlCount > 0)
        vLayoutValueControls();
    return 0;
}

// Places the controls in the column right of the labels. With a left edge of 0, a longest label of
// 12 characters and an average width of 7, x is 2 + 20 * 7 = 142. A right edge of 300 leaves a
// width of 156; one of 240 leaves 96, which is under the least width, so all controls are hidden.
void CPopWnd::vLayoutValueControls() {
    const CRect content = ContentRect();
    const int x = content.left + 2 +
                  static_cast<int>(m_longestLabel + 8) * kPopupBoldFont.Metrics().tmAveCharWidth;
    const int lineHeight = LineOfText() + 8;
    int width = content.right - x - 2;
    if (width < kLeastControlWidth)
        width = 0;
    const int height = LineOfText() + kControlLine;
    const bool shown = !Has(kOptionPieChart) && width > 0;
    for (size_t number = 0; number < m_values.size(); ++number) {
        const HWND control = m_values[number].control;
        if (!control)
            continue;
        // The edit field's text stands where the list's value would.
        const int y = content.top + 2 + static_cast<int>(number) * lineHeight - kControlLine / 2;
        // A control that would be cut off at the bottom is hidden whole. With a text line of 16
        // and a top of 0, value 2 has y = 2 + 48 - 3 = 47 and height 23, so it needs a bottom of
        // 70 or more.
        const bool fits = y + height <= content.bottom;
        if (shown && fits)
            marquent::MoveWindow(control, CRect::At({x - 4, y}, {width, height}).ToPlacement());
        marquent::ShowWindow(control, shown && fits ? SW_SHOWNORMAL : SW_HIDE);
    }
}

void CPopWnd::OnControl(size_t number, WORD notification) {
    ValueRecord& value = m_values[number];
    if (!value.control)
        return;
    if (value.choices > 0) {
        const CComboBox box(value.control);
        if (notification == CBN_SELCHANGE && box.GetCurSel()) {
            m_lastChanged = number;
            MarkChanged(number);
        } else if (notification == CBN_DROPDOWN) {
            // When the list opens, the old selection is still there. vApplyRedundancyChanges needs
            // to know whether it was standAlone, which can no longer be read once another choice
            // is made.
            m_standAlone = box.GetSelectedText() == kStandAlone;
        }
        return;
    }
    // An edit field goes from untouched to being edited on focus, and to changed on its first
    // EN_CHANGE. Windows also sends EN_CHANGE when code sets the text, so a change counts only
    // while the field is being edited. Losing the focus without a change takes the state back.
    if (notification == EN_SETFOCUS && value.editState == kUntouched) {
        value.editState = kBeingEdited;
    } else if (notification == EN_KILLFOCUS && value.editState == kBeingEdited) {
        value.editState = kUntouched;
    } else if (notification == EN_CHANGE && value.editState == kBeingEdited) {
        // MarkChanged accepts only untouched values, so the state has to go back before the call.
        value.editState = kUntouched;
        m_lastChanged = number;
        MarkChanged(number);
    }
}

void CPopWnd::MarkChanged(size_t number) {
    ValueRecord& value = m_values[number];
    if (value.editState != kUntouched)
        return;
    value.editState = kChanged;
    // Counts changed values, not keystrokes, since a value already marked returns above. Only the
    // step from 0 to 1 switches the commands over, so later changes need no update of the toolbar.
    if (m_holdCount++ == 0) {
        vUpdateToolBar(false);
        vUpdatePane(kPaneStatus);
    }
}

// The right to change values may have been taken away since the controls were made.
void CPopWnd::vOnApplyChange() {
    if (MayChange()) {
        if (HasRedundancyRules())
            vApplyRedundancyChanges();
        else
            vApplyChanges();
    }
    // Runs after an Apply too, even one that was not permitted, to clear the marks and the hold
    // count. A message box shown on the way may have let the popup close.
    if (IsOpen())
        vOnCancelChange();
}

void CPopWnd::vOnCancelChange() {
    // Count and states are cleared before the redraw, so that it finds no value still marked as
    // changed.
    m_holdCount = 0;
    for (ValueRecord& value : m_values)
        value.editState = kUntouched;
    iRedraw(static_cast<RedrawTarget>(kRedrawWindow | kRedrawOwner));
    if (!IsOpen())
        return;
    vUpdateToolBar(false);
    vUpdatePane(kPaneStatus);
    marquent::SetFocus(m_hWnd);
}

std::string CPopWnd::SelectedText(size_t number) const {
    if (number >= m_values.size() || !m_values[number].control)
        return {};
    return CComboBox(m_values[number].control).GetSelectedText().value_or("");
}

// The value must have a control; the callers make sure of it, directly or because only a value
// with a control can be marked as changed.
std::string CPopWnd::ControlText(size_t number) const {
    const ValueRecord& value = m_values[number];
    if (value.choices > 0)
        return SelectedText(number);
    return marquent::GetWindowText(value.control).substr(0, kMaxControlText);
}

void CPopWnd::vApplyChanges() {
    if (m_holdCount == 0)
        return;
    // A group that is set as a whole gets one SET with all its writable values; the others get one
    // for each change.
    if (!(m_groupFlags & kMibGroupSetAsWhole)) {
        ApplyEachChanged();
        return;
    }
    std::vector<size_t> numbers;
    std::vector<std::string> texts;
    std::optional<size_t> lastChanged;
    for (size_t number = 0; number < m_values.size(); ++number) {
        const ValueRecord& value = m_values[number];
        if (!value.control)
            continue;
        std::string text = ControlText(number);
        // A field shows only a part of some texts; one that was not changed goes whole, as the
        // device has it, so that the Set does not cut or alter it.
        if (value.editState != kChanged && value.converted && text == value.ShownText())
            text = value.Text();
        numbers.push_back(number);
        texts.push_back(text.empty() ? std::string(kLeaveAsItIs) : text);
        // Ends as the highest changed number, not the latest edit. With values 2 and 5 changed,
        // the request is 7 and a failure shows the label of value 5.
        if (value.editState == kChanged)
            lastChanged = number;
    }
    if (lastChanged)
        SendSet(numbers, texts, RequestOf(*lastChanged));
}

// One SET for each changed value. A message box may let the popup be closed meanwhile.
void CPopWnd::ApplyEachChanged() {
    for (size_t number = 0; number < m_values.size() && IsOpen(); ++number) {
        if (m_values[number].editState == kChanged)
            ApplyOne(number);
    }
}

void CPopWnd::ApplyOne(size_t number) {
    const ValueRecord& value = m_values[number];
    // A list without a selection has no text to send.
    if (value.choices > 0 && !CComboBox(value.control).GetCurSel())
        return;
    const std::string text = ControlText(number);
    if (text != value.Text())
        SendSet(std::array{number}, std::array{text}, RequestOf(number));
}

bool CPopWnd::HasRedundancyRules() const {
    return m_redundancy && m_values.size() >= kLeastRedundancyValues;
}

// The unit's state goes with its two addresses, and the peer's with the peer's address, each under
// its own request number, which names the value whose label a failure shows.
void CPopWnd::vApplyRedundancyChanges() {
    // Taking the number also resets it to 0, which is none of the places tested below, so an Apply
    // without a new edit falls to ApplyEachChanged.
    const size_t changed = std::exchange(m_lastChanged, 0);
    const auto text = [this](size_t number) {
        std::string shown = m_values[number].control ? ControlText(number) : "";
        return shown.empty() ? std::string(kLeaveAsItIs) : shown;
    };
    if (changed == kUnitState || changed == kFirstAddress || changed == kSecondAddress) {
        const std::string state = text(kUnitState);
        // The peer choices go along only when the unit leaves standAlone for a software state and
        // the group has them. With swActive chosen after standAlone in a group of 12 values, five
        // values are sent; with hwActive, three.
        if (!IsSoftwareState(state) || !m_standAlone ||
            m_values.size() <= kMostPlainRedundancyValues) {
            SendSet(std::array<size_t, 3>{kUnitState, kFirstAddress, kSecondAddress},
                    std::array{state, text(kFirstAddress), text(kSecondAddress)}, kUnitRequest);
        } else {
            SendSet(std::array<size_t, 5>{kFirstAddress, kSecondAddress, kUnitState,
                                          kFirstPeerChoice, kSecondPeerChoice},
                    std::array{text(kFirstAddress), text(kSecondAddress), state,
                               text(kFirstPeerChoice), text(kSecondPeerChoice)},
                    kUnitRequest);
        }
    } else if (changed == kPeerState || changed == kPeerAddress) {
        SendSet(std::array<size_t, 2>{kPeerState, kPeerAddress},
                std::array{text(kPeerState), text(kPeerAddress)}, kPeerRequest);
    } else {
        ApplyEachChanged();
    }
}

// Leaves out a choice that the mode of redundancy does not allow, and has the addresses follow. Any
// other mode, or a text that names none, leaves the controls as they are.
void CPopWnd::vCheckRedundancy() {
    if (!HasRedundancyRules())
        return;
    const std::string mode = m_values[kRedundancyMode].Text();
    if (mode != kSoftwareOnly && mode != kHardwareOnly)
        return;
    const ValueRecord& state = m_values[kUnitState];
    // A list with a pending change is not rebuilt, as that could lose the user's choice.
    if (state.control && state.choices > 0 && state.editState == kUntouched) {
        const CComboBox box(state.control);
        const std::vector<std::string_view> leftOut = StatesLeftOut(mode);
        const MibReplyView poll(m_pollRequest);
        const std::span<const MibObjectRecord> objects = poll.Template().Objects();
        if (kUnitState < objects.size()) {
            // ResetContent clears the selection as well, so its text is kept first and looked up
            // again in the new list. If that choice was left out, nothing is selected.
            const std::optional<std::string> selected = box.GetSelectedText();
            box.ResetContent();
            for (const std::string& choice : objects[kUnitState].OfferedChoices()) {
                if (std::ranges::find(leftOut, choice) == leftOut.end())
                    box.AddString(choice);
            }
            box.SetCurSel(selected ? box.FindStringExact(*selected) : std::nullopt);
        }
    }
    for (const size_t number : {kFirstAddress, kSecondAddress}) {
        // Only edit fields have a read-only state, so lists are passed over. The software mode
        // makes the fields writable again.
        if (m_values[number].control && m_values[number].choices == 0)
            CEdit(m_values[number].control).SetReadOnly(mode == kHardwareOnly);
    }
}

void CPopWnd::SendSet(std::span<const size_t> numbers, std::span<const std::string> texts,
                      int request) {
    WORD error = 0;
    if (iSubmitSet(numbers, texts, request, error))
        return;
    MessageBox(m_hWnd, LoadString(error), Caption(), MB_OK | MB_ICONSTOP);
}

// Text that does not suit its object's type or range sends nothing.
bool CPopWnd::iSubmitSet(std::span<const size_t> numbers, std::span<const std::string> texts,
                         int request, WORD& error) {
    // The error is set ahead of the steps it covers, so that each early return already carries the
    // right message. It changes to the submit error just before the block goes to the server.
    error = kSetFormatError;
    const MibReplyView poll(m_pollRequest);
    const std::span<const MibObjectRecord> objects = poll.Template().Objects();
    std::vector<std::string> names;
    std::vector<std::string> instances;
    for (const size_t number : numbers) {
        // A value that the poll's template does not describe stops the SET before a block is
        // allocated.
        if (number >= objects.size())
            return false;
        names.emplace_back(TextOf(objects[number].name));
        const std::string_view instance = TextOf(objects[number].instance);
        instances.emplace_back(instance.empty() ? kLeaveAsItIs : instance);
    }
    const POPBROKER& descriptor = Descriptor();
    HGLOBAL objectData{};
    if (iGetMIBObjectsDataByNameEx(Join(names, "\n"), Join(instances, "\n"), objectData) != kMibOk)
        return false;
    OwnedBlock data(objectData);
    HGLOBAL instanceHandle{};
    if (iFormatMIBInstHandleEx(data.Handle(), descriptor.stInst, instanceHandle) != kMibOk)
        return false;
    const OwnedBlock instance(instanceHandle);
    int result = kMibOk;
    OwnedBlock setTemplate(hFormatMIBServiceTemplate(result, data.Handle(), RequestKind::Set));
    if (!setTemplate)
        return false;
    OwnedRequest block(hFormatMIBSvcHandle(result, data.Handle(), setTemplate.Handle(),
                                           instance.Handle(),
                                           {descriptor.stAddr,
                                            TextOf(descriptor.szWComm),
                                            descriptor.wTimeOut,
                                            {},
                                            TagOf(request)}));
    if (!block)
        return false;
    // The finished block now owns the object data and the template, so both are released here to
    // avoid freeing them twice. Until this point an early return frees them through their owners;
    // the instance block stays owned here.
    static_cast<void>(data.Release());
    static_cast<void>(setTemplate.Release());

    bool anything = false;
    for (size_t number = 0; number < texts.size(); ++number) {
        // The index is also the column in the block, so a skipped text must still take up its
        // place.
        if (texts[number] == kLeaveAsItIs)
            continue;
        if (iSetMIBSvcValue(block.Handle(), number, texts[number]) != kMibOk)
            return false;
        anything = true;
    }
    // Nothing to change counts as success, and the unsent block is freed on return.
    if (!anything)
        return true;
    error = kSetSubmitError;
    // Only four bits of the request fit into the id, so requests 2 and 18 look alike there. The
    // tag still tells values 0 and 16 apart.
    return popup_server::Set(wRequestID(PopupId(), request & 0xF), block);
}

void CPopWnd::iOnSetService(HGLOBAL reply) {
    const MibReplyView view(reply);
    const size_t shown = ValueOfTag(view.Header().tag);
    const WORD status = iGetReplyStatus(view.Header());
    if (status == POLLST_OK) {
        const MibReplyView poll(m_pollRequest);
        const std::span<const MibObjectRecord> polled = poll.Template().Objects();
        const std::span<const MibObjectRecord> set = view.Template().Objects();
        for (size_t column = 0; column < set.size(); ++column) {
            // Columns are matched by name and instance because a SET may hold just some of the
            // polled values, in another order. The type must agree too, or the value on show would
            // be replaced by one of another kind.
            for (size_t number = 0; number < std::min(polled.size(), m_values.size()); ++number) {
                const MibValue value = view.Value(column);
                if (set[column].hasValue &&
                    TextOf(polled[number].name) == TextOf(set[column].name) &&
                    TextOf(polled[number].instance) == TextOf(set[column].instance) && value &&
                    static_cast<BYTE>(value.Type()) == m_values[number].objectType)
                    m_values[number].converted = value;
            }
        }
    } else if (status > POLLST_OK && shown < m_values.size()) {
        // The label comes from the tag alone: a failed SET of the unit's state and addresses shows
        // the label of value 6, whichever of its values was refused.
        const std::string text = Format("Set %s failed. Error:%s.", m_values[shown].label.c_str(),
                                        PollStatusText(status).substr(0, 40).c_str());
        MessageBox(m_hWnd, text, Caption().substr(0, kMaxCaption), MB_OK | MB_ICONSTOP);
    }
    iRedraw(static_cast<RedrawTarget>(kRedrawWindow | kRedrawOwner));
}

}  // namespace marquent::infopop
