#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/framework/control_bar.h"

namespace marquent {

inline constexpr WORD ID_SEPARATOR = 0;

struct ToolButton {
    WORD command = ID_SEPARATOR;
    Picture picture;
};

// A row of picture buttons. A click posts the frame the button's WM_COMMAND.
class CToolBar : public CControlBar {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    void SetButtons(std::span<const ToolButton> buttons);
    void SetSizes(CSize button, CSize image);
    int Height() const override;

    std::optional<size_t> CommandToIndex(WORD command) const;
    WORD GetItemID(size_t index) const { return m_buttons.at(index).command; }
    CRect GetItemRect(size_t index) const;
    bool IsItemEnabled(size_t index) const { return m_enabled.at(index); }

    // The button at a point; separators do not count.
    std::optional<size_t> HitTest(CPoint point) const;

protected:
    const MessageMap& GetMessageMap() const override;
    void OnPaint() override;
    void OnMouseMove(WORD flags, CPoint point) override;
    void OnLButtonDown(WORD flags, CPoint point) override;
    void OnLButtonUp(WORD flags, CPoint point) override;
    void OnCancelMode() override;

private:
    void UpdateButtons();
    void OnMouseLeave() { Highlight(std::nullopt); }
    void Highlight(std::optional<size_t> index);
    void LetGo();

    std::vector<ToolButton> m_buttons;
    std::vector<bool> m_enabled;
    CSize m_buttonSize{26, 26};
    CSize m_imageSize{kPictureSize, kPictureSize};
    std::optional<size_t> m_underMouse;
    std::optional<size_t> m_held;
};

}  // namespace marquent
