// whatunit: what a device is, told from its sysObjectID. It knows what the units/*.unit files say;
// docs/hubscan.md describes them.
#pragma once

#include <span>
#include <string_view>

#include "host/codec/oid.h"

namespace marquent {

// Writes an attribute of the unit with the longest identifier that `sysObjectId` starts with, cut
// to fit and NUL-terminated. `out` is left alone if there is no such unit or it has no such
// attribute. The files are read at a program's first call.
void vGetDeviceAttribute(const snmp::Oid& sysObjectId, std::string_view name, std::span<char> out);

}  // namespace marquent
