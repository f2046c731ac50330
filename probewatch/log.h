// The daemon's log and its error boxes.
#pragma once

#include "host/tarsik/net_address.h"
#include "platform/system/text.h"
#include "probewatch/texts.h"

namespace marquent::probewatch {

// There is a log only if [Log] LogFile of DESKLINE.INI names one.
void OpenLog();
bool IsLogging();
void AppendToLog(const std::string& text);

// Numbers go into a line as %d and everything else as %s. No client or device can forge a line.
inline int LogArgument(std::integral auto number) {
    return static_cast<int>(number);
}
inline std::string LogArgument(std::string_view text) {
    return EscapeControls(text);
}
inline std::string LogArgument(const NETADDRESS& address) {
    return vNetAddrToText(address);
}
// For %ld.
struct LongNumber {
    long value;
};
inline long LogArgument(LongNumber number) {
    return number.value;
}

// What stands in a line's place for a community.
inline constexpr std::string_view kWithheld;

template <class... Arguments>
void Log(TextId id, const Arguments&... arguments) {
    if (!IsLogging())
        return;
    if constexpr (sizeof...(arguments) == 0) {
        AppendToLog(LoadString(id));
    } else {
        const auto plain = []<class T>(const T& argument) {
            if constexpr (std::is_same_v<T, std::string>)
                return argument.c_str();
            else
                return argument;
        };
        AppendToLog(Format(LoadString(id), plain(LogArgument(arguments))...));
    }
}

void LogRow(TextId id, size_t number, std::span<const std::string> values);

// A response to a request from a command line, whose only client is the log.
void LogResponse(HGLOBAL response);

// Always false, for `return ShowError(...)`.
bool ShowError(TextId id);

}  // namespace marquent::probewatch
