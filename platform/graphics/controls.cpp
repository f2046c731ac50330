/*
 * Keeps the state of each control in its window's peer and passes changes on to the display.
 * Setters go through Update, which changes the stored state and then calls ShowControl; getters
 * read the same state through StateOf, so they need no display. What the user does arrives in
 * ControlEvents, which brings the stored state up to date before the parent hears of it, so a
 * parent that asks the control while handling WM_COMMAND gets the new value.
 */
#include "platform/graphics/controls.h"

#include "platform/graphics/peers.h"

namespace marquent {

using display::ControlState;
using graphics::Peer;
using graphics::PeerOf;

namespace {

// The reference leads into the peer itself, or to one shared default state when there is no peer.
// Use it at once and don't keep it: the peer's state can change or go away with its window.
const ControlState& StateOf(HWND control) {
    static const ControlState kOfNoControl;
    const Peer* peer = PeerOf(control);
    return peer ? peer->controlState : kOfNoControl;
}

// Runs the change on the stored state, then has the control shown once with the result. Without a
// peer the change is not run at all, so a lambda given here must not do work that is needed
// elsewhere.
template <class Change>
void Update(HWND control, Change change) {
    if (Peer* peer = PeerOf(control)) {
        change(peer->controlState);
        graphics::ShowControl(control);
    }
}

bool IsKind(HWND control, ControlKind kind) {
    const Peer* peer = PeerOf(control);
    return peer && peer->controlKind == kind;
}

// With three items, 0 to 2 pass, while -1 and 3 do not.
bool HasItem(const ControlState& state, int index) {
    return index >= 0 && static_cast<size_t>(index) < state.items.size();
}

// Walks the siblings in order, with a group box ending one group and starting the next. For the
// children A, B, box, C, D, where the letters are radio buttons, asking for C collects A and B,
// drops them at the box and returns C and D; asking for A stops at the box with A and B. Controls
// of other kinds do not split a group.
std::vector<HWND> RadioGroupOf(HWND radio) {
    std::vector<HWND> group;
    for (const HWND sibling : ChildWindows(GetParent(radio))) {
        if (IsKind(sibling, ControlKind::Radio)) {
            group.push_back(sibling);
        } else if (IsKind(sibling, ControlKind::Group)) {
            // If the radio button is already collected, this box closes its group; if not, what
            // was collected belongs to an earlier one.
            if (std::ranges::count(group, radio))
                break;
            group.clear();
        }
    }
    return group;
}

// The lambda copies both values, since it can run after this function has returned.
void PostNotification(HWND control, WORD notification) {
    PostCall(control, [=] { graphics::NotifyParent(control, notification); });
}

}  // namespace

// The parent is checked first because its class is dereferenced below for the instance.
HWND CreateControl(ControlKind kind, HWND parent, WORD id, const CRect& area,
                   std::string_view text) {
    if (!IsWindow(parent))
        return {};
    const HWND control = CreateWindow({.title = std::string(text),
                                       .style = WS_CHILD,
                                       .placement = area.ToPlacement(),
                                       .parent = parent,
                                       .id = id,
                                       .instance = GetWindowClass(parent)->instance,
                                       .procedure = DefWindowProc});
    if (Peer* peer = PeerOf(control)) {
        peer->controlKind = kind;
        graphics::ShowControl(control);
    }
    return control;
}

// Looks at direct children only; if several share an id, the first in the order of ChildWindows is
// found.
HWND GetDlgItem(HWND parent, WORD id) {
    for (const HWND child : ChildWindows(parent)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return {};
}

void CControl::SetFont(const CFont& font) const {
    Update(m_hWnd, [&](ControlState& state) { state.font = font.ForDisplay(); });
}

bool CButton::GetCheck() const {
    return StateOf(m_hWnd).checked;
}

// Checking a radio button clears its whole group, itself included, so the last Update must come
// after the loop. Unchecking one leaves the others alone, and the group may then have none
// checked.
void CButton::SetCheck(bool checked) const {
    if (checked && IsKind(m_hWnd, ControlKind::Radio)) {
        for (const HWND radio : RadioGroupOf(m_hWnd))
            Update(radio, [](ControlState& state) { state.checked = false; });
    }
    Update(m_hWnd, [&](ControlState& state) { state.checked = checked; });
}

void CButton::MakeDefault() const {
    Update(m_hWnd, [](ControlState& state) { state.isDefault = true; });
}

// The text selection is not part of the stored state, so this goes straight to the display's
// control and does nothing where there is none.
void CEdit::SelectAll() const {
    if (const Peer* peer = PeerOf(m_hWnd); peer && peer->control)
        peer->control->SelectAllText();
}

void CEdit::SetReadOnly(bool readOnly) const {
    Update(m_hWnd, [&](ControlState& state) { state.readOnly = readOnly; });
}

bool CEdit::IsReadOnly() const {
    return StateOf(m_hWnd).readOnly;
}

int CItemControl::GetCount() const {
    return static_cast<int>(StateOf(m_hWnd).items.size());
}

std::string CItemControl::GetText(int index) const {
    const ControlState& state = StateOf(m_hWnd);
    return HasItem(state, index) ? state.items[index] : "";
}

// The comparison is exact, including case, and the first of several equal entries wins.
std::optional<int> CItemControl::FindStringExact(std::string_view text) const {
    const std::vector<std::string>& items = StateOf(m_hWnd).items;
    const auto found = std::ranges::find(items, text);
    if (found == items.end())
        return std::nullopt;
    return static_cast<int>(found - items.begin());
}

void CItemControl::AddString(std::string_view text) const {
    Update(m_hWnd, [&](ControlState& state) { state.items.emplace_back(text); });
}

// The selection holds indexes into the items, so the two have to be cleared together.
void CItemControl::ResetContent() const {
    Update(m_hWnd, [](ControlState& state) {
        state.items.clear();
        state.selection.clear();
    });
}

std::optional<int> CComboBox::GetCurSel() const {
    const std::vector<int>& selection = StateOf(m_hWnd).selection;
    return selection.empty() ? std::nullopt : std::optional(selection.front());
}

std::optional<std::string> CComboBox::GetSelectedText() const {
    const std::optional<int> index = GetCurSel();
    return index ? std::optional(GetText(*index)) : std::nullopt;
}

void CComboBox::SetCurSel(std::optional<int> index) const {
    Update(m_hWnd, [&](ControlState& state) {
        state.selection.clear();
        if (index && HasItem(state, *index))
            state.selection.push_back(*index);
    });
}

// The binary search needs the selection in ascending order. SetSel keeps it so, but OnSelected
// stores the order it is given, so the display must deliver its indexes sorted.
bool CListBox::GetSel(int index) const {
    return std::ranges::binary_search(StateOf(m_hWnd).selection, index);
}

int CListBox::GetSelCount() const {
    return static_cast<int>(StateOf(m_hWnd).selection.size());
}

// Erasing first means that selecting a line twice leaves one entry, and lower_bound keeps the
// order that GetSel relies on: adding 3 to {1, 4} gives {1, 3, 4}.
void CListBox::SetSel(int index, bool selected) const {
    Update(m_hWnd, [&](ControlState& state) {
        std::erase(state.selection, index);
        if (selected && HasItem(state, index))
            state.selection.insert(std::ranges::lower_bound(state.selection, index), index);
    });
}

namespace graphics {

void NotifyParent(HWND control, WORD notification) {
    SendMessage(GetParent(control), WM_COMMAND, GetDlgCtrlID(control),
                MAKELONG(control, notification));
}

// The new check state and the notification share one posted call, with the state first. A radio
// button always ends up checked, a check box flips, and a push button has no state to change. The
// window handle is copied so that the call does not depend on this object.
void ControlEvents::OnClicked() {
    PostCall(m_window, [window = m_window] {
        const CButton button(window);
        if (!IsKind(window, ControlKind::Button))
            button.SetCheck(IsKind(window, ControlKind::Radio) || !button.GetCheck());
        NotifyParent(window, BN_CLICKED);
    });
}

// The text is stored at once and only the notification is posted, so the parent finds the new text
// when EN_CHANGE arrives.
void ControlEvents::OnEdited(std::string text) {
    SetWindowText(m_window, text);
    PostNotification(m_window, EN_CHANGE);
}

// Indexes that have no entry are dropped: with two items, {0, 2} becomes {0}. Readers can then use
// a stored index without checking it against the items.
void ControlEvents::OnSelected(std::vector<int> selection) {
    Update(m_window, [&](ControlState& state) {
        std::erase_if(selection, [&](int index) { return !HasItem(state, index); });
        state.selection = selection;
    });
    // This serves list boxes as well, because LBN_SELCHANGE has the same value.
    PostNotification(m_window, CBN_SELCHANGE);
}

void ControlEvents::OnDropDown() {
    PostNotification(m_window, CBN_DROPDOWN);
}

}  // namespace graphics
}  // namespace marquent
