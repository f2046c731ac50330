/*
 * Sends a library's requests to the popup server's window as registered messages. Remember has to
 * be given that window first. Requests are sent, so the caller waits for the answer; only
 * PostFreeDll posts its message and returns at once.
 */
#include "popups/frame/server_link.h"

#include "platform/system/message.h"
#include "platform/system/module.h"

namespace marquent::popup_server {
namespace {

HWND g_hWndSvr{};

// An answer of 0 or less counts as a refusal.
bool Ask(std::string_view message, WORD requestID, LPARAM lParam = 0) {
    return SendMessage(g_hWndSvr, RegisterWindowMessage(message), requestID, lParam) > 0;
}

// The block is let go first, because the server may call back and free it before it answers.
bool HandOver(std::string_view message, WORD requestID, LPARAM lParam, OwnedRequest& service) {
    const HGLOBAL block = service.Release();
    const bool accepted = Ask(message, requestID, lParam);
    // A refused block goes back into `service`, so the caller owns it again.
    if (!accepted)
        service.Reset(block);
    return accepted;
}

LPARAM Change(PopupChange what, WORD value) {
    return MAKELONG(static_cast<WORD>(what), value);
}

}  // namespace

bool Remember(HWND hWndSvr) {
    if (hWndSvr)
        g_hWndSvr = hWndSvr;
    return g_hWndSvr != 0;
}

bool Add(WORD requestID, OwnedRequest& service, SHORT pollInterval, SHORT flag) {
    POPUPSVCREQ request{kThisModule, service.Handle(), pollInterval, flag};
    // The mapping is a temporary that lasts until HandOver returns, so `request` can be reached
    // through it only while the server answers.
    return HandOver(kAddPopupMessage, requestID, FarMapping(request).ToParam(), service);
}

bool ChangeService(WORD requestID, OwnedRequest& service) {
    // The handle is packed into the parameter before HandOver empties `service`.
    return HandOver(kChangePopupMessage, requestID, Change(PopupChange::Service, service.Handle()),
                    service);
}

bool Set(WORD requestID, OwnedRequest& service) {
    POPUPSVCREQ request{kThisModule, service.Handle(), -1, 0};
    return HandOver(kSetMibMessage, requestID, FarMapping(request).ToParam(), service);
}

bool ChangeInterval(WORD requestID, SHORT seconds) {
    return Ask(kChangePopupMessage, requestID, Change(PopupChange::PollInterval, seconds));
}

void Submit(WORD requestID) {
    Ask(kSubmitMessage, requestID);
}

void Delete(WORD requestID) {
    Ask(kDeletePopupMessage, requestID);
}

void PostFreeDll() {
    PostMessage(g_hWndSvr, RegisterWindowMessage(kFreeDllMessage), 1);
}

}  // namespace marquent::popup_server
