// A popup library's messages to the popup server.
#pragma once

#include "host/objhelp/objhelp.h"
#include "host/popbroker/popup_protocol.h"

namespace marquent::popup_server {

// For IXCREATEPOPUP: a window replaces the known one. False while none is known.
bool Remember(HWND hWndSvr);

// Each says whether the server accepted, and it has then taken the block out of `service`.
bool Add(WORD requestID, OwnedRequest& service, SHORT pollInterval, SHORT flag);
bool ChangeService(WORD requestID, OwnedRequest& service);
bool Set(WORD requestID, OwnedRequest& service);

bool ChangeInterval(WORD requestID, SHORT seconds);
void Submit(WORD requestID);
void Delete(WORD requestID);
void PostFreeDll();

}  // namespace marquent::popup_server
