#pragma once

#include "platform/framework/frame_wnd.h"

namespace marquent {

// A frame whose command strings are a prompt, a newline and a tip: "Save data\nSave".
class CFrameWndEx : public CFrameWnd {
protected:
    const MessageMap& GetMessageMap() const override;

private:
    void OnSetMessageString(WORD stringId);
};

}  // namespace marquent
