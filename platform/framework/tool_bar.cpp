#include "platform/framework/tool_bar.h"

#include "platform/graphics/device_context.h"
#include "platform/graphics/input.h"

namespace marquent {
namespace {

constexpr int kLeftMargin = 6;
constexpr int kPadding = 3;
constexpr int kSeparatorWidth = 7;

constexpr Shape kUnderMouse[] = {{"R 0 0 20 20 3", 0xE0E5EC}};
constexpr Shape kHeld[] = {{"R 0 0 20 20 3", 0xC5D4EA}};

}  // namespace

const CRuntimeClass CToolBar::kClass = CRuntimeClass::Dynamic<CToolBar, CControlBar>("CToolBar");

const MessageMap& CToolBar::GetMessageMap() const {
    static const MessageMap map(CControlBar::GetMessageMap(),
                                {
                                    OnMessage<&CToolBar::UpdateButtons>(WM_IDLEUPDATECMDUI),
                                    OnMessage<&CToolBar::OnMouseLeave>(WM_MOUSELEAVE),
                                });
    return map;
}

void CToolBar::SetButtons(std::span<const ToolButton> buttons) {
    m_buttons.assign(buttons.begin(), buttons.end());
    m_enabled.assign(buttons.size(), true);
    m_underMouse = m_held = std::nullopt;
    Invalidate();
}

void CToolBar::SetSizes(CSize button, CSize image) {
    m_buttonSize = button;
    m_imageSize = image;
    Invalidate();
}

int CToolBar::Height() const {
    return m_buttonSize.cy + 2 * kPadding + 1;
}

std::optional<size_t> CToolBar::CommandToIndex(WORD command) const {
    const auto found = std::ranges::find(m_buttons, command, &ToolButton::command);
    if (found == m_buttons.end())
        return std::nullopt;
    return found - m_buttons.begin();
}

CRect CToolBar::GetItemRect(size_t index) const {
    const auto widthOf = [this](size_t item) {
        return GetItemID(item) == ID_SEPARATOR ? kSeparatorWidth : m_buttonSize.cx;
    };
    int left = kLeftMargin;
    for (size_t before = 0; before < index; ++before)
        left += widthOf(before) + kPadding;
    return CRect::At({left, kPadding}, {widthOf(index), m_buttonSize.cy});
}

std::optional<size_t> CToolBar::HitTest(CPoint point) const {
    for (size_t index = 0; index < m_buttons.size(); ++index) {
        if (GetItemID(index) != ID_SEPARATOR && GetItemRect(index).Contains(point))
            return index;
    }
    return std::nullopt;
}

void CToolBar::UpdateButtons() {
    const CWnd* frame = FromHandle(GetParent(m_hWnd));
    for (size_t index = 0; frame && index < m_buttons.size(); ++index) {
        const WORD command = GetItemID(index);
        if (command != ID_SEPARATOR && m_enabled[index] != frame->IsCommandEnabled(command)) {
            m_enabled[index].flip();
            Invalidate();
        }
    }
}

void CToolBar::OnPaint() {
    UpdateButtons();
    CPaintDC dc(m_hWnd);
    const CRect client = GetClientRect();
    dc.FillRect({0, client.bottom - 1, client.right, client.bottom}, kRule);
    for (size_t index = 0; index < m_buttons.size(); ++index) {
        const CRect area = GetItemRect(index);
        if (GetItemID(index) == ID_SEPARATOR) {
            dc.FillRect(area.Inflated(-kSeparatorWidth / 2, -kPadding), kRule);
            continue;
        }
        if (index == m_underMouse && m_enabled[index])
            dc.DrawPicture(area, index == m_held ? kHeld : kUnderMouse);
        const CRect image = area.Inflated((m_imageSize.cx - area.Width()) / 2,
                                          (m_imageSize.cy - area.Height()) / 2);
        dc.DrawPicture(image, m_buttons[index].picture, !m_enabled[index]);
    }
}

void CToolBar::Highlight(std::optional<size_t> index) {
    if (std::exchange(m_underMouse, index) != index)
        Invalidate();
}

void CToolBar::OnMouseMove(WORD /*flags*/, CPoint point) {
    Highlight(HitTest(point));
}

void CToolBar::OnLButtonDown(WORD /*flags*/, CPoint point) {
    UpdateButtons();
    const std::optional<size_t> index = HitTest(point);
    if (!index || !m_enabled[*index])
        return;
    m_held = m_underMouse = index;
    SetCapture(m_hWnd);
    Invalidate();
    marquent::SendMessage(GetParent(m_hWnd), WM_SETMESSAGESTRING, GetItemID(*index));
}

void CToolBar::OnLButtonUp(WORD /*flags*/, CPoint point) {
    UpdateButtons();
    if (m_held && m_held == HitTest(point) && m_enabled[*m_held])
        marquent::PostMessage(GetParent(m_hWnd), WM_COMMAND, GetItemID(*m_held));
    LetGo();
}

void CToolBar::OnCancelMode() {
    Highlight(std::nullopt);
    LetGo();
}

void CToolBar::LetGo() {
    if (!std::exchange(m_held, std::nullopt))
        return;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    Highlight(std::nullopt);
    marquent::SendMessage(GetParent(m_hWnd), WM_SETMESSAGESTRING, 0);
}

}  // namespace marquent
