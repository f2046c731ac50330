#pragma once

#include <memory>

namespace marquent::cli {

// What --demo sets up, for as long as it lives: a scratch platform directory that holds the files
// of demo/site, and the devices of demo/*.net on loopback. Nothing can be sent anywhere else.
class Demo {
public:
    // Null if it could not be started; an error has then been printed.
    static std::unique_ptr<Demo> Start();

    virtual ~Demo() = default;
};

}  // namespace marquent::cli
