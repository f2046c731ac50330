// The three requests whose blocks routescan lays out itself. Their templates are in
// etc/templates/routescan.template.
#pragma once

#include "host/objhelp/reply.h"
#include "routescan/request_slots.h"

namespace marquent::routescan {

inline constexpr WORD RTR_TMPL_ADDRTABLE = 0x1140;
inline constexpr WORD RTR_TMPL_NETTOMEDIA = 0x1142;
inline constexpr WORD RTR_TMPL_ATTABLE = 0x1143;

// Whether the block names this window as its requester; false if it cannot be read.
bool IsAddressedTo(HGLOBAL block, HWND requester);

// Sends the request for the entry's step, or its continuation. Nothing if it could not be sent.
std::optional<RequestTag> SendOwnRequest(ROUTERENTRY& entry, HWND requester, WORD timeOut);

// The address, mask and ifIndex of each interface; none unless the whole table was read.
std::vector<DEVRECORD> DecodeAddressTable(const MibReply& reply);

// The address and MAC address of each row of either ARP table.
std::vector<DEVRECORD> DecodeArpTable(const MibReply& reply);

// Keeps a block that the translator had no room for, to be sent again on a later cycle.
bool PutOffIfTurnedAway(ROUTERENTRY& entry, MibReply& reply);

// Whether this is the answer to a continued walk whose last row had filled the block exactly.
bool IsEmptyContinuation(const MibReply& reply);

// Whether the first block of a walk found no table. An agent that lacks the table answers the step
// past its end with the next object of its MIB, or with noSuchName where its view ends.
bool FoundNoTable(const MibReply& reply);

// Has the entry go on with the rest of its table, or else marks it as done.
void ContinueOrFinish(ROUTERENTRY& entry, MibReply& reply);

}  // namespace marquent::routescan
