#pragma once

#include "platform/framework/wnd.h"
#include "platform/graphics/colors.h"

namespace marquent {

inline constexpr DWORD CBRS_TOP = 0x2800;
inline constexpr DWORD CBRS_BOTTOM = 0x8200;

inline constexpr WORD AFX_IDW_TOOLBAR = 0xE800;
inline constexpr WORD AFX_IDW_STATUS_BAR = 0xE801;

// To a frame: show a command's prompt. wParam: the id of the string, or 0 for none.
inline constexpr WORD WM_SETMESSAGESTRING = 0x0362;

// To a bar: ask the frame again which commands are enabled (CWnd::IsCommandEnabled).
inline constexpr WORD WM_IDLEUPDATECMDUI = 0x0363;

// A child window along the top or the bottom edge of a frame.
class CControlBar : public CWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    bool Create(HWND frame, DWORD style, WORD id);
    virtual int Height() const = 0;

protected:
    static constexpr COLORREF kBackground = RGB(246, 246, 246);
    static constexpr COLORREF kRule = RGB(205, 205, 205);
};

// Lays a frame's bars along its edges, and returns the client area that they leave.
CRect RepositionBars(HWND frame);

}  // namespace marquent
