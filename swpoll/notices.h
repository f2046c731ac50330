// swpoll's message boxes. Messages are delivered while one is open.
#pragma once

#include <string>

#include "platform/system/message_box.h"

namespace marquent::swpoll {

enum TextId : WORD {
    IDR_MAINFRAME = 2,
    IDS_SETTINGS_FILE = 240,
    IDS_CAPTION = 250,
    IDS_CANNOT_IDENTIFY = 251,
    IDS_IDENTIFICATION_FAILED = 252,
    IDS_TRY_AGAIN = 253,
    IDS_CANNOT_SUBMIT = 256,
    IDS_CANNOT_WRITE_ENTRY = 257,
    IDS_ROWS_LEFT_OUT = 258,
    IDS_CANNOT_REMOVE_ENTRY = 259,
};

// Returns the button chosen.
int vMessageBox(const std::string& text, WORD type);

}  // namespace marquent::swpoll
