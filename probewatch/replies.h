#pragma once

#include "probewatch/slot.h"

namespace marquent::probewatch {

// Takes the reply that the slot has been waiting for, and moves the slot on to its next state.
void TakeReply(Slot& slot, MibReply& reply);

}  // namespace marquent::probewatch
