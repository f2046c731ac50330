#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/framework/control_bar.h"
#include "platform/graphics/font.h"

namespace marquent {

// lParam: a FarPtr<const char>. A status bar shows the text in its first pane.
inline constexpr WORD WM_SETTEXT = 0x000C;
LRESULT SendText(HWND window, std::string_view text);
std::string_view TextFromParam(LPARAM lParam);

struct StatusPane {
    static constexpr int kAsWideAsItsString = 0;  // the frame's string with the pane's id
    static constexpr int kStretches = -1;

    WORD id;
    int width = kAsWideAsItsString;
};

// A row of panes, named by their ids. A pane keeps its text and colour, and paints itself.
class CStatusBar : public CControlBar {
public:
    void SetFont(const CFont& font);
    void SetIndicators(std::span<const StatusPane> panes);
    int Height() const override;

    void SetPaneText(WORD id, std::string_view text);
    std::string GetPaneText(WORD id) const;

    // Fills the pane, less one pixel all round, and centres its text on that; the pane is then at
    // least as wide as its text. kNoColor ends this.
    void SetPaneColor(WORD id, COLORREF fill, COLORREF textColor = kBlack);

    // Empty if there is no such pane.
    CRect GetPaneRect(WORD id) const;

protected:
    const MessageMap& GetMessageMap() const override;
    void OnPaint() override;

private:
    struct Pane {
        StatusPane layout;
        std::string text;
        COLORREF fill = kNoColor;
        COLORREF textColor = kBlack;
    };

    LRESULT OnSetText(WPARAM, LPARAM text);
    int FixedWidth(const Pane& pane) const;

    CFont m_font;
    std::vector<Pane> m_panes;
};

}  // namespace marquent
