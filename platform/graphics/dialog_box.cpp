/*
 * Builds dialogs from templates and runs them modally. CreateDialog makes the window and its
 * controls around the caller's procedure; RunDialog then presents it and stays in RunModalLoop
 * until EndDialog has stored a result in the window's peer, or the dialog or its owner is gone.
 * Without a display the dialog is printed instead, and the answer is IDCANCEL unless a result was
 * already stored.
 */
#include "platform/graphics/dialog_box.h"

#include "platform/graphics/painting.h"
#include "platform/graphics/peers.h"
#include "platform/graphics/screen.h"

namespace marquent {

using graphics::Peer;
using graphics::PeerOf;

namespace {

// Centres on a visible owner, otherwise on the screen, and then moves the dialog inside the
// screen's edges. On a screen 1000 wide, a dialog 400 wide over an owner centred at 900 would
// start at 700 and is moved to 600.
Placement CenteredOver(HWND owner, CSize size) {
    const CRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const CPoint center = (IsWindowVisible(owner) ? GetWindowRect(owner) : screen).Center();
    CPoint corner{center.x - size.cx / 2, center.y - size.cy / 2};
    // An owner beyond the first screen is on another one, whose edges we do not know.
    if (screen.Contains(center)) {
        // The limit of 0 is applied last, so a dialog larger than the screen keeps its top left
        // corner in view.
        corner = {std::max(0, std::min(corner.x, screen.right - size.cx)),
                  std::max(0, std::min(corner.y, screen.bottom - size.cy))};
    }
    return CRect::At(corner, size).ToPlacement();
}

// Expects a live window, as the peer is not checked. Of radio buttons only the checked one
// qualifies, so the focus does not land on a choice that is not in force.
bool TakesFirstFocus(HWND control) {
    const Peer& peer = *PeerOf(control);
    if (!IsWindowEnabled(control) || !peer.controlKind)
        return false;
    switch (*peer.controlKind) {
    case ControlKind::Text:
    case ControlKind::Label:
    case ControlKind::Group:
        return false;
    case ControlKind::Radio:
        return peer.controlState.checked;
    default:
        return true;
    }
}

void Present(HWND dialog) {
    const std::vector<HWND> controls = ChildWindows(dialog);
    const auto first = std::ranges::find_if(controls, TakesFirstFocus);
    // A focus already inside the dialog is left alone, so the program can choose the first field
    // before the dialog is presented.
    if (!IsChild(dialog, GetFocus()) && first != controls.end()) {
        SetFocus(*first);
        CEdit(*first).SelectAll();
    }
    ShowWindow(dialog, SW_SHOWNORMAL);
}

// Prints only the controls of kind Text, joined by spaces, under the dialog's caption.
void PrintDialog(HWND dialog) {
    std::string text;
    for (const HWND control : ChildWindows(dialog)) {
        if (PeerOf(control)->controlKind == ControlKind::Text)
            text += (text.empty() ? "" : " ") + GetWindowText(control);
    }
    PrintMessageBox({GetParent(dialog), text, GetWindowText(dialog), MB_OK});
}

}  // namespace

CREATESTRUCT DialogWindow(const DialogTemplate& dialog, HWND owner, HINSTANCE module) {
    // The owner may be given as a control or other child; the dialog belongs to, and is centred
    // over, the whole window around it.
    owner = GetTopLevelWindow(owner);
    return {.title = dialog.caption,
            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
            .placement = CenteredOver(owner, dialog.size),
            .parent = owner,
            .instance = module};
}

// The order of the template's items matters: it is the order of creation, which separates groups
// of radio buttons.
void CreateDialogItems(HWND window, const DialogTemplate& dialog, COLORREF background) {
    SetWindowBackground(window, background);
    for (const DialogItem& item : dialog.items) {
        const CRect area = CRect::At({item.x, item.y}, {item.width, item.height});
        const HWND control = CreateControl(item.kind, window, item.id, area, item.text);
        if (item.id == IDOK)
            CButton(control).MakeDefault();
        ShowWindow(control, SW_SHOW);
    }
}

HWND CreateDialog(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, int showCommand,
                  HINSTANCE module) {
    CREATESTRUCT create = DialogWindow(dialog, owner, module);
    create.procedure = [procedure = std::move(procedure)](HWND window, WORD message, WPARAM wParam,
                                                          LPARAM lParam) -> LRESULT {
        // Closing the window arrives as a press of Cancel, so the procedure has one place to
        // handle both and never sees WM_CLOSE itself.
        if (message == WM_CLOSE)
            return SendMessage(window, WM_COMMAND, IDCANCEL);
        if (procedure(window, message, wParam, lParam))
            return 1;
        return DefWindowProc(window, message, wParam, lParam);
    };
    const HWND window = CreateWindow(std::move(create));
    CreateDialogItems(window, dialog, kLightGrey);
    if (showCommand != SW_HIDE)
        Present(window);
    return window;
}

int RunDialog(HWND dialog) {
    // Looks the peer up afresh each time, because the dialog can be destroyed while the loop runs;
    // that counts as cancelled and ends the loop.
    const auto resultSoFar = [dialog] {
        const Peer* peer = PeerOf(dialog);
        return peer ? peer->dialogResult : IDCANCEL;
    };
    const HWND owner = GetParent(dialog);
    if (!CurrentDisplay()) {
        // A dialog that already has a result, say because its procedure ended it during creation,
        // is not presented at all.
        PrintDialog(dialog);
    } else if (!resultSoFar()) {
        PeerOf(dialog)->modal = true;
        Present(dialog);
        RunModalLoop(owner, [&] { return resultSoFar().has_value(); });
    }
    // The result is in the peer, so it has to be read before the window is destroyed. There may be
    // none if the loop ended for another reason, such as the loss of the owner.
    const int result = resultSoFar().value_or(IDCANCEL);
    DestroyWindow(dialog);
    return result;
}

// The first result stands: IDCANCEL after IDOK changes nothing. The window is only hidden here,
// and RunDialog destroys it once its loop returns.
void EndDialog(HWND dialog, int result) {
    if (Peer* peer = PeerOf(dialog); peer && !peer->dialogResult) {
        peer->dialogResult = result;
        // At once: its loop cannot return while another window's dialog runs inside it.
        ShowWindow(dialog, SW_HIDE);
    }
}

bool RunModalLoop(HWND owner, const Condition& done) {
    // Releases the mouse, so that a drag begun in another window does not keep it from the dialog.
    SetCapture({});
    owner = GetTopLevelWindow(owner);
    // With one dialog over another, the owner may already be disabled by the outer loop. It must
    // then stay so when the inner loop ends, so it is enabled again only if it was enabled before.
    const bool wasEnabled = IsWindowEnabled(owner);
    // An empty owner does not count as gone, so a dialog without one runs normally.
    const auto ownerIsGone = [owner] { return owner && !IsWindow(owner); };
    EnableWindow(owner, false);
    const bool ended = RunUntil([&] { return ownerIsGone() || done(); });
    if (wasEnabled) {
        EnableWindow(owner, true);
        BringWindowToTop(owner);
    }
    // True only if the condition ended the loop while the owner still exists.
    return ended && !ownerIsGone();
}

}  // namespace marquent
