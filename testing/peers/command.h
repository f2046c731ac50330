// The marquent command of this build, run as a user would run it.
#pragma once

#include "platform/system/files.h"
#include "testing/peers/child_process.h"

namespace marquent {

// For a ChildProcess.
inline std::vector<std::string> MarquentCommand(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), LibraryDirectory().parent_path() / "bin" / "marquent");
    return arguments;
}

inline ProcessResult RunMarquent(std::vector<std::string> arguments) {
    return ChildProcess(MarquentCommand(std::move(arguments))).Finish();
}

}  // namespace marquent
