/*
 * Holds the table of sub-commands, which registration objects fill during static initialisation
 * and which is then searched by name.
 */
#include "cli/command.h"

#include <algorithm>
#include <iostream>

#include "cli/output.h"

namespace marquent::cli {
namespace {

// A local static is made at the first call, so registrations in other source files may run in
// whatever order.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

}  // namespace

ExitStatus Invocation::BadUsage(std::string_view complaint) const {
    PrintError(complaint);
    std::cerr << "usage: marquent " << command.name << " " << command.synopsis << "\n";
    return ExitStatus::BadUsage;
}

CommandRegistration::CommandRegistration(Command command) {
    // Inserting in place keeps the table sorted, but may move commands and so invalidate pointers
    // from FindCommand.
    const auto place = std::ranges::lower_bound(Registry(), command.name, {}, &Command::name);
    Registry().insert(place, std::move(command));
}

const std::vector<Command>& AllCommands() {
    return Registry();
}

const Command* FindCommand(std::string_view name) {
    const auto found = std::ranges::find(Registry(), name, &Command::name);
    return found != Registry().end() ? &*found : nullptr;
}

}  // namespace marquent::cli
