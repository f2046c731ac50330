/*
 * Passes fault reports and debugger text to replaceable sinks, which are kept together in one
 * shared instance.
 */
#include "platform/system/diagnostics.h"

#include <cstdio>

#include "platform/system/internal.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

struct Sinks {
    TextSink fault;
    TextSink debug;
};

}  // namespace

void ReportFault(std::string_view text, SourcePosition where) {
    // For example "window.cpp:12: text". The line end is added only for standard error, so a sink
    // gets none.
    const std::string line = Format("%s:%d: ", where.file, where.line).append(text);
    if (const TextSink& sink = detail::Instance<Sinks>().fault)
        sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void SetFaultSink(TextSink sink) {
    detail::Instance<Sinks>().fault = std::move(sink);
}

void OutputDebugString(const std::string& text) {
    // An empty function tests as false, so setting one turns the output off again.
    if (const TextSink& sink = detail::Instance<Sinks>().debug)
        sink(text);
}

void SetDebugSink(TextSink sink) {
    detail::Instance<Sinks>().debug = std::move(sink);
}

}  // namespace marquent
