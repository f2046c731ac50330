// marquent: the host and the client of every component, on the command line.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/command.h"
#include "cli/demo.h"
#include "cli/output.h"
#include "cli/session.h"
#include "platform/system/files.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

constexpr std::string_view kUsage = "usage: marquent [--dir DIR | --demo] COMMAND ...\n";

constexpr std::string_view kOptionsHelp = R"(
Options:
  --dir DIR   the platform directory, which holds settings and the device store
              (default: $MARQUENT_DIR, else $XDG_CONFIG_HOME/marquent, else
              ~/.config/marquent)
  --demo      work on a simulated network on loopback, with sample arguments if none are given
  --help      this text; after a command, that command's
  --version   the version

Results go to standard output, tab-separated. Exit status: 0 done, 1 failed, 2 bad usage.
)";

// A complaint that is not empty means the other members must not be acted on. Later complaints
// replace earlier ones.
struct Options {
    std::optional<fs::path> directory;
    bool demo = false;
    bool help = false;
    bool version = false;
    std::string complaint;
};

// Takes the options off the front of the arguments.
Options TakeOptions(Arguments& arguments) {
    Options options;
    auto at = arguments.begin();
    for (; at != arguments.end() && (at->starts_with("--") || *at == "-h"); ++at) {
        if (*at == "--demo")
            options.demo = true;
        else if (*at == "--help" || *at == "-h")
            options.help = true;
        else if (*at == "--version")
            options.version = true;
        else if (*at != "--dir")
            options.complaint = "unknown option " + *at;
        else if (at + 1 == arguments.end() || at[1].empty())
            options.complaint = "--dir needs a directory";
        else
            options.directory = *++at;
    }
    arguments.erase(arguments.begin(), at);
    // With an error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    std::error_code error;
    if (options.demo && options.directory)
        options.complaint =
            "--demo has a platform directory of its own, so --dir cannot go with it";
    else if (options.directory && !fs::is_directory(*options.directory, error))
        options.complaint = "--dir names no folder: " + options.directory->native();
    return options;
}

fs::path DefaultDirectory() {
    // A variable that is unset and one that is empty both give an empty path, and so fall through
    // to the next choice.
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return fs::path(value ? value : "");
    };
    // This one names the directory itself, while the others name a parent to which "marquent" is
    // added.
    if (fs::path directory = variable("MARQUENT_DIR"); !directory.empty())
        return directory;
    if (const fs::path settings = variable("XDG_CONFIG_HOME"); !settings.empty())
        return settings / "marquent";
    return variable("HOME") / ".config" / "marquent";
}

// Installed beside the shipped settings; in a build folder, a link to the sources' docs/.
fs::path DocumentDirectory() {
    // Resolves the ".." in the text alone, without following links:
    // /usr/share/marquent/../doc/marquent becomes /usr/share/doc/marquent.
    return (DataDirectory() / ".." / "doc" / "marquent").lexically_normal();
}

// With a null command, lists them all, in the order of the table.
ExitStatus PrintHelp(const Command* command) {
    if (command) {
        std::cout << "usage: marquent [--dir DIR | --demo] " << command->name << " "
                  << command->synopsis << "\n\n"
                  << command->summary << "\n"
                  << command->help << "\nThe documents are in " << DocumentDirectory().native()
                  << "\n";
        return ExitStatus::Done;
    }
    std::cout << kUsage << "\nDiscovers, watches and configures network devices over SNMPv1.\n"
              << "\nCommands:\n";
    // The name is copied to a string because %s needs a terminating null, which a string_view does
    // not promise.
    for (const Command& each : AllCommands())
        std::cout << Format("  %-12s", std::string(each.name).c_str()) << each.summary << "\n";
    std::cout << kOptionsHelp << "The documents are in " << DocumentDirectory().native() << "\n";
    return ExitStatus::Done;
}

ExitStatus BadUsage(std::string_view complaint) {
    // The complaint may repeat an argument as it was typed, so control characters are escaped
    // before they reach the terminal.
    PrintError(EscapeControls(complaint));
    std::cerr << kUsage << "marquent --help lists the commands.\n";
    return ExitStatus::BadUsage;
}

// Prepares the platform directory and then runs the command in a session. The demo is declared
// before the session, so it is destroyed after it and its devices are there for the session's
// whole life.
ExitStatus Run(const Command& command, Arguments arguments, const Options& options) {
    const std::unique_ptr<Demo> demo = options.demo ? Demo::Start() : nullptr;
    if (options.demo && !demo)
        return ExitStatus::Failed;
    // Demo::Start has already set the platform directory, so it is set here only without a demo.
    if (!demo)
        SetPlatformDirectory(options.directory.value_or(DefaultDirectory()));
    else if (arguments.empty())
        arguments = command.sampleArguments;

    const Session session;
    const ExitStatus status = command.run({command, std::move(arguments), options.demo});
    // Output is buffered, so a full disk may show only when it is flushed. Without this check the
    // command could report success for results that were lost.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        // A reader that has stopped reading, as `head` does, has all it wants.
        return errno == EPIPE ? ExitStatus::Failed : Fail("cannot write the results");
    return status;
}

ExitStatus Main(const fs::path& calledAs, Arguments arguments) {
    // The order of the checks below decides what wins: a complaint about the options comes before
    // --version, and that before the look at the command.
    const Options options = TakeOptions(arguments);
    if (!options.complaint.empty())
        return BadUsage(options.complaint);
    if (options.version) {
        std::cout << "marquent " MARQUENT_VERSION "\n";
        return ExitStatus::Done;
    }

    // A link to the program that bears a command's name runs that command, and all the arguments
    // are then its own. Otherwise the first argument names the command and is removed.
    const Command* command = FindCommand(calledAs.filename().native());
    if (!command && !arguments.empty()) {
        command = FindCommand(arguments.front());
        if (!command)
            return BadUsage("unknown command " + arguments.front());
        arguments.erase(arguments.begin());
    }
    // Help is also recognised anywhere after the command's name. The check comes before the one
    // for a missing command, so that "marquent --help" prints the general text.
    if (options.help || std::ranges::find(arguments, "--help") != arguments.end())
        return PrintHelp(command);
    if (!command)
        return BadUsage("no command given");
    return Run(*command, std::move(arguments), options);
}

}  // namespace
}  // namespace marquent::cli

int main(int argc, char** argv) {
    using namespace marquent::cli;
    // Catching here makes sure that the stack is unwound, so the destructors of the session and
    // the demo run even after an error.
    try {
        // The argument count can be 0, and argv + 1 would then lie beyond the range.
        return static_cast<int>(argc > 0 ? Main(argv[0], {argv + 1, argv + argc})
                                         : ExitStatus::BadUsage);
    } catch (const std::exception& error) {
        return static_cast<int>(Fail(error.what()));
    }
}
