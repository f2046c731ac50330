// The client's side of the protocol, for the command and for the daemon's own command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "probewatch/include/probewatch.h"

namespace marquent::probewatch {

using Row = std::vector<std::string>;

// Nothing without an address, or if a number does not fit its field. A text that is too long for
// its field is left out. The caller fills in the client window.
std::optional<Request> RequestFromCommandLine(std::string_view commandLine);

// The transaction id, or a Refusal.
LRESULT SendRequest(HWND daemon, const Request& request);

// A copy of a response, which outlasts its message.
struct Answer {
    WORD transaction = 0;
    Status status = Status::Failed;
    Error error = Error::Unreadable;
    std::vector<ObjectEntry> objects;
    std::vector<Row> rows;
};

Answer ReadResponse(HGLOBAL response);

}  // namespace marquent::probewatch
