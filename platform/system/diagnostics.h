// Reports of programming faults, and the debugger's output.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace marquent {

// A place in the source. As a default argument, Here() is the place of the call.
struct SourcePosition {
    const char* file;
    int line;

    static constexpr SourcePosition Here(const char* file = __builtin_FILE(),
                                         int line = __builtin_LINE()) {
        return {file, line};
    }
};

using TextSink = std::function<void(const std::string&)>;

// Reports a misuse that the platform refused, as "file:line: text". It goes to standard error
// unless a sink is set.
void ReportFault(std::string_view text, SourcePosition where);
void SetFaultSink(TextSink sink);

// Text for a debugger. It is dropped unless a sink is set.
void OutputDebugString(const std::string& text);
void SetDebugSink(TextSink sink);

}  // namespace marquent
