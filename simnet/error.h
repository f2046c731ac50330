#pragma once

#include <stdexcept>

namespace marquent::simnet {

// A mistake in the description of a network, or in a call that changes one. Nothing that arrives
// in a datagram causes it.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace marquent::simnet
