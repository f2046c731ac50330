// Inside the library a failure travels as an exception, so that no step can overlook one. Every
// export turns it back into a result code.
#pragma once

#include <new>

#include "swmgmt/include/swmgmt.h"

namespace marquent::swmgmt {

struct Failure {
    int code;
};

inline void Require(bool condition, int code) {
    if (!condition)
        throw Failure{code};
}

inline void Check(int result) {
    Require(result == swresult::kOk, result);
}

// Runs `work` and returns its result code.
template <typename Work>
int Attempt(Work&& work) {
    try {
        work();
        return swresult::kOk;
    } catch (const Failure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return swresult::kNoMemory;
    }
}

// Runs reads of objects that not every switch has. An agent that lacks one is no failure; an agent
// that is silent or in trouble is.
template <typename Work>
void IfSupported(Work&& work) {
    const int code = Attempt(work);
    if (code != wireresult::kNoSuchName && code != swresult::kInvalidResults)
        Check(code);
}

}  // namespace marquent::swmgmt
