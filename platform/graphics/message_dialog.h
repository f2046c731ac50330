#pragma once

#include "platform/system/message_box.h"

namespace marquent {

inline constexpr WORD kMessageTextId = 100;

// A message box as a window. It becomes MessageBox's handler when a display with a screen opens.
int ShowMessageDialog(const MessageBoxRequest& request);

}  // namespace marquent
