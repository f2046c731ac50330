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

// A stop that the caller asked for ends every operation, whatever failures it may pass over.
inline void CheckNotStopped(int code) {
    Require(code != wireresult::kStopped, code);
}

// Runs a read whose failure does not end the operation, such as one of an object that not every
// switch has. False when it failed.
template <typename Work>
bool Succeeds(Work&& work) {
    const int code = Attempt(work);
    CheckNotStopped(code);
    return code == swresult::kOk;
}

}  // namespace marquent::swmgmt
