// What a client of swpoll needs: start the program, then book, poll and fetch jobs through
// swpollaux. docs/swpoll.md describes the protocol.
#pragma once

#include "host/swpollaux/swpollaux.h"

namespace marquent::swpoll {

inline constexpr std::string_view kProgram = "SWPOLL.EXE";

// Jobs keep their place, also when they have ended, until the client takes or removes them.
inline constexpr size_t kMaxJobs = 50;

}  // namespace marquent::swpoll
