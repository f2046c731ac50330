#pragma once

#include <optional>

#include "platform/framework/wnd.h"
#include "platform/graphics/font.h"

namespace marquent {

// The small yellow window that names a toolbar button. The first bubble of a tracking is slow to
// come, so that a passing mouse raises none; the following ones come almost at once.
class CBubble : public CWnd {
public:
    bool Create();

    // At a point of the screen; a negative x centres it at -x.
    void Show(int x, int y, WORD textId, std::string_view text);
    void Hide();

    // Hides it and makes the next bubble a first one again.
    void Reset();

    // The id of the text that is shown, or about to be.
    std::optional<WORD> TextId() const { return m_textId; }

protected:
    const MessageMap& GetMessageMap() const override;
    void OnPaint() override;
    void OnTimer(WORD id) override;

private:
    void OnSetText(WPARAM, LPARAM text);
    void Appear();

    bool m_shown = false;  // during this tracking
    std::optional<WORD> m_textId;
};

}  // namespace marquent
