// The state of an open translator, and the steps that work on it.
#pragma once

#include <array>

#include "host/codec/message.h"
#include "translator/open_request.h"
#include "translator/pending_table.h"
#include "translator/transports.h"

namespace marquent::xltr {

enum class Activity : WORD { Idle, Submitting, Scanning, Reading };

struct XLTRWORKAREA {
    HWND window{};
    HWND owner{};
    bool trapsOn = false;
    LockedBlock trapRegistrations;

    TemplateLibrary templates;
    Transports transports;
    PendingTable pending;

    Activity busy = Activity::Idle;
    XltrCounters counters;

    std::array<BYTE, XLTR_RXBUF_SIZE> receiveBuffer{};
    std::array<BYTE, XLTR_RXBUF_SIZE> packetBuffer{};
    snmp::Message received;
};

// sending.cpp

// Sends a submitted block's first message and books it, or else ends the request.
void iProcessSubmit(XLTRWORKAREA& work, OpenRequest& request);

// Sends the slot's message under a new request id, and gives the slot fresh ticks.
XltrStatus SendPending(XLTRWORKAREA& work, OpenRequest& request, XLTRPENDING& slot);

// Gives a walk's message the names that its index fields now stand for, and sends it as a new step.
XltrStatus BuildWalkStep(const OpenRequest& request, const WalkContinuation& walk,
                         snmp::Message& message);
XltrStatus iSendWalkStep(XLTRWORKAREA& work, OpenRequest& request, XLTRPENDING& slot);

// ending.cpp

// Writes the status and posts the block back.
void iFinishRequest(OpenRequest& request, XltrStatus status);
void iFinishTrapSend(OpenRequest& request, XltrStatus status);

// Ends a request that has a slot, which is freed. A walk's row count is written first.
void iFinishWithError(OpenRequest& request, XLTRPENDING& slot, XltrStatus status);

// Counts every slot down by one tick; repeats or ends what has run out.
void vScanPending(XLTRWORKAREA& work);

// Drops every request in flight.
void DropPending(XLTRWORKAREA& work);

// answers.cpp

// `source` gives the transport's kind and, for IPX, the sender.
void vDecodePacket(XLTRWORKAREA& work, ConstBytes datagram, const NETADDRESS& source);

// An answer longer than the receive buffer, of which `start` holds the beginning, ends its request
// with TooBig: the agent did answer, but with more than can be read.
void vOnCutDatagram(XLTRWORKAREA& work, ConstBytes start);

// Checks the tag, and that the name lies under the object's identifier, whose length it gives.
XltrStatus CheckBinding(const OpenRequest& request, const TemplateObject& object,
                        const snmp::VarBind& binding, size_t& columnLength);

// walk.cpp

// Stores the rows of an answer. Nothing if the next step has been built and should be sent; else
// the status with which the walk ends.
std::optional<XltrStatus> TakeWalkAnswer(OpenRequest& request, XLTRPENDING& slot,
                                         const snmp::Message& answer);
XltrStatus iWriteRowCount(OpenRequest& request, const WalkContinuation& walk);

// A walk's answer of noSuchName for one binding, which the error index gives: the agent's view has
// ended there. That object is not asked for again, and a hole is left for it in each row after.
// Nothing if the step without it has been built and should be sent; else the status with which the
// walk ends. Not for a packed walk.
std::optional<XltrStatus> TakeEndOfView(OpenRequest& request, XLTRPENDING& slot, size_t errorIndex);

// self_describing.cpp

// Stores the answer to a single GetNext in a new data block, and rewrites the template to match.
XltrStatus StoreSelfDescribing(OpenRequest& request, const snmp::Message& answer);

// traps.cpp

void iOnTrapPdu(XLTRWORKAREA& work, const snmp::Message& trap, const NETADDRESS& source);

}  // namespace marquent::xltr
