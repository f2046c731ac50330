#pragma once

#include <vector>

#include "probewatch/include/probewatch.h"
#include "probewatch/ini_entry.h"

namespace marquent::probewatch {

// The objects of a data set.
struct ObjectList {
    std::string names;  // separated by '\n', as the agent object takes them
    std::vector<ObjectEntry> entries;
};

// Empty unless every object is there, and all their names together fit into `limit` characters.
ObjectList ReadObjectList(const CINIEntry& file, std::string_view section, size_t limit);

// Adds a line to lines that are separated by '\n'. False if it is empty or does not fit.
bool AppendLine(std::string& lines, std::string_view line, size_t limit);

}  // namespace marquent::probewatch
