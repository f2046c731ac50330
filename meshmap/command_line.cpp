#include "meshmap/command_line.h"

#include <cctype>

#include "host/typebase/typebase.h"
#include "platform/system/diagnostics.h"
#include "platform/system/text.h"

namespace marquent::meshmap {
namespace {

constexpr size_t kMaxCommunityLength = 79;

// What follows the first occurrence of the switch, up to a blank or a dash.
std::string_view ValueOf(std::string_view commandLine, std::string_view name) {
    const size_t at = commandLine.find(name);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = commandLine.substr(at + name.size());
    return rest.substr(0, rest.find_first_of("- "));
}

// A value that does not begin with a number, after blanks and a sign, leaves the field as it was.
WORD NumberOf(std::string_view commandLine, std::string_view name, WORD fallback) {
    const std::string_view value = ValueOf(commandLine, name);
    std::string_view digits = value.substr(std::min(value.size(), value.find_first_not_of(" \t")));
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    if (digits.empty() || std::isdigit(static_cast<unsigned char>(digits.front())) == 0)
        return fallback;
    return static_cast<WORD>(LeadingInteger(value));
}

}  // namespace

std::optional<Options> bParseCommandLine(std::string_view commandLine) {
    Options options;
    if (!iTextToNetAddr(options.seed, ValueOf(commandLine, "-n")) || bIsNullNetAddr(options.seed)) {
        OutputDebugString("Need netAddr\n");
        return std::nullopt;
    }
    options.caller = HWND(NumberOf(commandLine, "-c", options.caller));
    options.replyMessage = NumberOf(commandLine, "-m", options.replyMessage);
    options.readCommunity = ValueOf(commandLine, "-r").substr(0, kMaxCommunityLength);
    options.timeOut = NumberOf(commandLine, "-t", options.timeOut);
    options.replyWParam = NumberOf(commandLine, "-i", options.replyWParam);

    std::string storedCommunity;
    WORD storedTimeOut = 0;
    bGetCommunityByAddr(options.seed, CommunityKind::Read, storedCommunity, storedTimeOut);
    if (options.readCommunity.empty())
        options.readCommunity = storedCommunity;
    if (options.timeOut == 0)
        options.timeOut = storedTimeOut;
    return options;
}

}  // namespace marquent::meshmap
