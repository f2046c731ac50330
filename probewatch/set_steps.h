// Adding, modifying and deleting a control row: the steps that a data set gives for each.
#pragma once

#include "probewatch/slot.h"

namespace marquent::probewatch {

// Why the request's operation cannot be carried out with what it gives, if so.
std::optional<Refusal> CheckSet(const Request& request);

// Gives the slot its objects and its number of steps. False if the data set lacks either.
bool PrepareSet(const CINIEntry& file, Slot& slot);

// All the steps, or none if one is faulty: a mistake in the file leaves no row half made.
std::vector<SetStep> ComposeSteps(const CINIEntry& file, const Slot& slot);

}  // namespace marquent::probewatch
