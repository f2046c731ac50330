// The programs that a row menu may start, as TARSIK.INI's [Command Line] configures them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/popbroker/popup_descriptor.h"

namespace marquent::gridpop {

// "PROGRAM.EXE -n%s -s%d" gives the program, then "-n" and the address, then "-s" and the slot:
// the switches of "-n", "-w", "-s", "-p" and "-m" that the template names, in that order, each
// with its value. Nothing if the template names no program, or if a value would add or split an
// argument.
std::optional<std::vector<std::string>> CommandArguments(std::string_view commandTemplate,
                                                         const POPBROKER& descriptor);

// Starts it; false if it cannot be, which is traced.
bool StartRowCommand(std::string_view commandTemplate, const POPBROKER& descriptor);

// "02:00:00:aa:bb:cc", or twelve hexadecimal digits; nothing for anything else.
std::optional<MacAddress> ParseMacText(std::string_view text);

}  // namespace marquent::gridpop
