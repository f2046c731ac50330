#pragma once

#include <memory>

#include "platform/framework/tool_bar.h"

namespace marquent {

// A toolbar with bubble help: the tip of the command's string, for the button or the child control
// that the mouse rests on. All toolbars of a library share one bubble.
class CToolBarEx : public CToolBar {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    // False unless both the toolbar and the bubble exist.
    bool Create(HWND frame, DWORD style, WORD id);

protected:
    void OnMouseMove(WORD flags, CPoint point) override;
    void OnCancelMode() override;
    void OnDestroy() override;

private:
    struct Help;

    bool PreTranslateMessage(const MSG& message);
    bool IsInActiveWindow() const;
    void Track(CPoint point);
    void TrackControl(HWND control, CPoint point);
    void DescribeButton(std::optional<size_t> index, CPoint onScreen);
    void ReleaseMouse();
    void EndTracking();

    std::shared_ptr<Help> m_help;
};

}  // namespace marquent
