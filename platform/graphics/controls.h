// Controls. Each class is a copyable view of a child window, which lives until it or its parent is
// destroyed; on a window that is gone, every call does nothing and returns an empty value. They
// hold their state with or without a display.
//
// What the user does reaches the parent as WM_COMMAND, with the control's id in wParam and
// MAKELONG(control, notification) in lParam. What the program changes sends nothing, except that
// SetFocus tells of an edit field's focus.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/graphics/input.h"

namespace marquent {

using display::ControlKind;

inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;

// Makes a hidden control; the empty handle on failure. A combo box's rectangle is that of the
// closed box: its list takes what room it needs.
HWND CreateControl(ControlKind kind, HWND parent, WORD id, const CRect& area,
                   std::string_view text = {});

// The child with this id; the empty handle if there is none.
HWND GetDlgItem(HWND parent, WORD id);

class CControl {
public:
    explicit CControl(HWND window = {}) : m_hWnd(window) {}

    HWND GetSafeHwnd() const { return m_hWnd; }
    explicit operator bool() const { return IsWindow(m_hWnd); }

    std::string GetWindowText() const { return marquent::GetWindowText(m_hWnd); }
    void SetWindowText(std::string_view text) const { marquent::SetWindowText(m_hWnd, text); }
    void MoveWindow(const CRect& area) const { marquent::MoveWindow(m_hWnd, area.ToPlacement()); }
    void ShowWindow(int showCommand) const { marquent::ShowWindow(m_hWnd, showCommand); }
    void EnableWindow(bool enable) const { marquent::EnableWindow(m_hWnd, enable); }
    void SetFocus() const { marquent::SetFocus(m_hWnd); }
    void DestroyWindow() const { marquent::DestroyWindow(m_hWnd); }
    void SetFont(const CFont& font) const;

protected:
    HWND m_hWnd;
};

// A push button, check box or radio button. Checking a radio button clears the others of its
// group: its siblings, as far as the nearest group box on either side in the order of creation.
class CButton : public CControl {
public:
    using CControl::CControl;

    bool GetCheck() const;
    void SetCheck(bool checked) const;
    void MakeDefault() const;
};

class CEdit : public CControl {
public:
    using CControl::CControl;

    void SelectAll() const;
    void SetReadOnly(bool readOnly) const;
    bool IsReadOnly() const;
};

// What combo boxes and list boxes share. Entries keep the order in which they were added.
class CItemControl : public CControl {
public:
    using CControl::CControl;

    int GetCount() const;
    std::string GetText(int index) const;
    std::optional<int> FindStringExact(std::string_view text) const;
    void AddString(std::string_view text) const;
    void ResetContent() const;
};

// A drop-down list.
class CComboBox : public CItemControl {
public:
    using CItemControl::CItemControl;

    std::optional<int> GetCurSel() const;
    std::optional<std::string> GetSelectedText() const;

    // Nothing, or an index that has no entry, clears the selection.
    void SetCurSel(std::optional<int> index) const;
};

// A list of which any number of lines can be selected.
class CListBox : public CItemControl {
public:
    using CItemControl::CItemControl;

    bool GetSel(int index) const;
    int GetSelCount() const;
    void SetSel(int index, bool selected) const;
};

}  // namespace marquent
