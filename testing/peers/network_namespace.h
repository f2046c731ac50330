#pragma once

#include <memory>
#include <string>

namespace marquent {

// A network namespace with nothing in it but its loopback interface, and so with no route out.
// It is deleted at the end of the scope.
class NetworkNamespace {
public:
    // Null where namespaces cannot be made, as without root.
    static std::unique_ptr<NetworkNamespace> Create();

    explicit NetworkNamespace(std::string name) : m_name(std::move(name)) {}
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;
    ~NetworkNamespace();

    const std::string& Name() const { return m_name; }

    // Runs commands of `ip`, one to a line. Throws std::runtime_error if one fails.
    void Configure(const std::string& commands) const;

    // Adds the interface "lan" with the address 10.N.0.1/16 and the MAC address 02:00:00:NN:00:01,
    // N being `network` written in decimal, and that many neighbours on it: 10.N.H.L at
    // 02:00:00:NN:HH:LL, with H and L from 1, and L up to 250.
    void AddLanWithNeighbours(size_t count, int network = 9) const;

private:
    std::string m_name;
};

// Puts the calling thread into a namespace for the scope, so that the sockets that it opens
// meanwhile are the namespace's; they stay there after the scope. Throws std::runtime_error if the
// namespace cannot be entered.
class InsideNamespace {
public:
    explicit InsideNamespace(const NetworkNamespace& entered);
    InsideNamespace(const InsideNamespace&) = delete;
    InsideNamespace& operator=(const InsideNamespace&) = delete;
    ~InsideNamespace();

private:
    int m_home = -1;  // the namespace to go back to
};

}  // namespace marquent
