#include "hubscan/command_line.h"

#include "hubscan/include/hubscan.h"
#include "platform/system/clock.h"

namespace marquent::hubscan {
namespace {

constexpr std::string_view kMainSwitches = "cimn";

// The switch's letter; NUL for a token that is none.
char LetterOf(const std::string& token) {
    return token.starts_with('-') ? token[1] : '\0';
}

bool IsMainSwitch(const std::string& token) {
    return kMainSwitches.find(LetterOf(token)) != std::string_view::npos;
}

// Any other token may be a community, or the rest of one that had a separator in it.
void TraceTokens(std::vector<std::string> tokens, const Trace& trace) {
    for (std::string& token : tokens) {
        if (!IsMainSwitch(token))
            token = LetterOf(token) == 'r' ? "-r***" : "***";
    }
    trace.Write(TraceGroup::Requests,
                "\n\n" + TimeText(WallTime()) + "\n" + "CmdLine: " + Join(tokens, " ") + "\n");
}

// False if the value is not one that the switch can have.
bool TakeSwitch(char letter, std::string_view value, const Trace& trace, CommandLine& command) {
    const auto number = static_cast<WORD>(LeadingInteger(value));
    switch (letter) {
    case 'c':
        command.caller = HWND(number);
        return true;
    case 'm':
        command.message = number;
        return true;
    case 'i':
        if (GlobalSize(HGLOBAL(number)) == 0)
            return false;
        command.seeds = ReadHubscanList(HGLOBAL(number));
        trace.WriteList(TraceGroup::Requests, "Addr.List:\n", command.seeds);
        return true;
    case 'n':
        command.seeds.resize(1);
        return iTextToNetAddr(command.seeds.front(), value);
    case 'r':
        command.community = value;
        return value.size() <= kHubscanMaxCommunity;
    default:
        return true;
    }
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(std::string_view line, const Trace& trace) {
    const std::vector<std::string> tokens = SplitList(line, " \t\n,");
    TraceTokens(tokens, trace);

    CommandLine command;
    int mainSwitches = 0;
    for (const std::string& token : tokens) {
        const char letter = LetterOf(token);
        if (letter && !TakeSwitch(letter, std::string_view(token).substr(2), trace, command))
            return std::nullopt;
        mainSwitches += IsMainSwitch(token);
    }
    // The seeds alone, or with the caller's window and message.
    if (mainSwitches != 1 && mainSwitches != 3)
        return std::nullopt;
    return command;
}

}  // namespace marquent::hubscan
