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

    // Adds the interface "lan" with the address 10.9.0.1/16, and that many neighbours on it.
    void AddLanWithNeighbours(size_t count) const;

private:
    std::string m_name;
};

}  // namespace marquent
