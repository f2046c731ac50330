#include "gridpop/row_command.h"

#include <algorithm>
#include <cctype>

#include "platform/system/module.h"
#include "platform/system/text.h"
#include "platform/system/window.h"
#include "popups/frame/popup_trace.h"

namespace marquent::gridpop {
namespace {

constexpr size_t kCutBeforePercent = 3;
constexpr size_t kSwitchesBeforePercent = 2;

std::string ValueOf(char letter, const POPBROKER& descriptor) {
    const MibInstance& instance = descriptor.stInst;
    switch (letter) {
    case 'n':
        return vNetAddrToText(descriptor.stAddr);
    case 'w':
        return std::string(TextOf(descriptor.szWComm));
    case 's':
        return std::to_string(instance.bySlot);
    case 'p':
        return std::to_string(instance.byPort);
    default: {
        const std::array<BYTE, 6>& mac = instance.abyMacAddr.bytes;
        return Format("%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    }
    }
}

// An argument is one word of printable characters, so that it stays one argument.
bool IsOneWord(std::string_view argument) {
    return !argument.empty() && std::ranges::all_of(argument, [](char c) {
        return std::isgraph(static_cast<unsigned char>(c)) && c != '"' && c != '\'';
    });
}

}  // namespace

std::optional<std::vector<std::string>> CommandArguments(std::string_view commandTemplate,
                                                         const POPBROKER& descriptor) {
    const size_t percent = commandTemplate.find('%');
    std::string_view fixed = commandTemplate;
    std::string_view switches;
    if (percent != std::string_view::npos) {
        fixed = commandTemplate.substr(0, percent - std::min(percent, kCutBeforePercent));
        switches = commandTemplate.substr(percent - std::min(percent, kSwitchesBeforePercent));
    }
    std::vector<std::string> arguments = SplitList(fixed, " \t");
    if (arguments.empty())
        return std::nullopt;
    for (const char letter : {'n', 'w', 's', 'p', 'm'}) {
        const std::string name = Format("-%c", letter);
        if (switches.find(name) != std::string_view::npos)
            arguments.push_back(name + ValueOf(letter, descriptor));
    }
    if (!std::ranges::all_of(arguments, IsOneWord))
        return std::nullopt;
    return arguments;
}

bool StartRowCommand(std::string_view commandTemplate, const POPBROKER& descriptor) {
    const std::optional<std::vector<std::string>> arguments =
        CommandArguments(commandTemplate, descriptor);
    if (!arguments) {
        TraceFailedCall("a row command from [Command Line]", -1);
        return false;
    }
    const std::span<const std::string> rest = std::span(*arguments).subspan(1);
    return static_cast<bool>(WinExec(arguments->front(), Join(rest, " "), SW_SHOWNORMAL));
}

std::optional<MacAddress> ParseMacText(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c != ':' && c != '-')
            digits += c;
    }
    if (digits.size() != 12 || !std::ranges::all_of(digits, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    MacAddress mac{};
    for (size_t n = 0; n < mac.bytes.size(); ++n)
        mac.bytes[n] = static_cast<BYTE>(std::stoi(digits.substr(2 * n, 2), nullptr, 16));
    return mac;
}

}  // namespace marquent::gridpop
