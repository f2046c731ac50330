// The text form of Dovetap entries: what `swpoll read` prints, and `write` and `remove` take.
#pragma once

#include "host/swpollaux/dt_group.h"

namespace marquent::cli {

void PrintDovetapEntries(const std::vector<DtEntry>& entries);

// Returns what is wrong with the first malformed line, after its number; empty if there is none.
std::string ParseDovetapEntries(std::string_view text, std::vector<DtEntry>& entries);

}  // namespace marquent::cli
