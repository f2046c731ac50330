// What the CPopWnd of every popup library has in common.
//
//     const ToolButton kButtons[] = {{ID_ZOOM, pictures::kZoom}, {}, {ID_SAVE, pictures::kSave}};
//     constexpr StatusPane kPanes[] = {{ID_STATUS, 40}, {ID_DATE}, {ID_TEXT,
//     StatusPane::kStretches}};
//
//     class CPopWnd : public CPopupFrame {
//         CPopWnd() : CPopupFrame({pictures::kTrendIcon, kButtons, kPanes}) {}
//         ...
//
// A subclass overrides IsCommandEnabled for its buttons, OnClose, OnPaint and OnSize (calling this
// class's first), and handles the commands in its message map or in OnCmdMsg.
#pragma once

#include "platform/graphics/device_context.h"
#include "platform/graphics/icon.h"
#include "popups/frame/frame_wnd_ex.h"
#include "popups/frame/pop_status_bar.h"
#include "popups/frame/tool_bar_ex.h"

namespace marquent {

// The library's string table has "prompt\ntip" for each button, and for each pane that is not
// given a width the text that sizes it.
struct PopupLook {
    Picture icon;
    std::span<const ToolButton> buttons;
    std::span<const StatusPane> panes;
};

class CPopupFrame : public CFrameWndEx {
public:
    // Makes the window, hidden, at a place on the screen. It gets a WM_SIZE when it is first shown.
    bool Create(std::string title, const CRect& area);

    // Has the toolbar ask IsCommandEnabled now. That also happens by itself after each of the
    // window's messages, and before a button acts.
    void UpdateCommandUI();

    // The client area less the two bars and the caption line, inset by 8 pixels.
    CRect ContentRect() const;
    int BarsHeight() const { return m_toolBar.Height() + m_statusBar.Height(); }

protected:
    explicit CPopupFrame(const PopupLook& look) : m_look(look), m_icon(kIconName, look.icon) {}

    LRESULT WindowProc(WORD message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate() override;
    void OnSize(int width, int height) override;
    void OnShowWindow(bool shown) override;
    bool OnQueryEndSession() override;

    void PreCreateWindow(CREATESTRUCT& create) const;

    // For WM_PAINT: the white line under the toolbar.
    void DrawToolBarEdge(CDC& dc) const;

    // One centred line in the bold font, in the band that ends 6 pixels above `area`.
    static void DrawCaption(CDC& dc, std::string_view text, const CRect& area);

    CToolBarEx m_toolBar;
    CPopStatusBar m_statusBar;

private:
    static constexpr char kIconName[] = "1";

    PopupLook m_look;
    NamedIcon m_icon;
    bool m_hasBeenShown = false;
    bool m_updatePosted = false;
};

enum Frame3DStyle : WORD {
    kFrameSunken = 0,
    kFrameDouble = 1,
    kFrameRaised = 2,
};

// A lit and a shaded edge just outside `area`; `style` is a sum of Frame3DStyle.
void vDrawFrame3D(CDC& dc, const CRect& area, WORD style);

}  // namespace marquent
