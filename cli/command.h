// A sub-command of marquent. Each is one file that defines a Command at namespace scope.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marquent::cli {

enum class ExitStatus { Done = 0, Failed = 1, BadUsage = 2 };

struct Command;

struct Invocation {
    const Command& command;
    std::vector<std::string> arguments;  // after the command's name
    bool demo;                           // the demo network is up

    // Prints the complaint and the command's usage line.
    ExitStatus BadUsage(std::string_view complaint) const;
};

struct Command {
    std::string_view name;
    std::string_view synopsis;  // what follows the name
    std::string_view summary;   // one line
    std::string_view help;      // the rest of --help
    ExitStatus (*run)(const Invocation&);

    // With --demo and no arguments: the arguments to use.
    std::vector<std::string> sampleArguments;
};

//     const CommandRegistration kRegistration({.name = "run", ...});
class CommandRegistration {
public:
    explicit CommandRegistration(Command command);
};

// Sorted by name.
const std::vector<Command>& AllCommands();

// Null if there is none.
const Command* FindCommand(std::string_view name);

}  // namespace marquent::cli
