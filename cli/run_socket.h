// The socket through which a second `marquent run` on a platform directory reaches the first.
//
// Whoever holds the lock on the directory is the host. The lock ends with its process, so a socket
// that a killed host left behind is simply replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/descriptor.h"

namespace marquent::cli {

class RunSocket {
public:
    explicit RunSocket(const std::filesystem::path& directory);
    RunSocket(const RunSocket&) = delete;
    RunSocket& operator=(const RunSocket&) = delete;
    ~RunSocket();

    // False if another process is the host, or the socket cannot be made.
    bool BecomeHost();
    int Listener() const { return m_listener.Get(); }

    // Each gives no descriptor unless the other end belongs to the same user.
    Descriptor Accept() const;
    Descriptor Connect() const;

private:
    std::string SocketPath() const;

    Descriptor m_directory;
    Descriptor m_listener;
};

// A message is a list of words. Receiving gives nothing if the other end has gone.
bool SendWords(const Descriptor& connection, const std::vector<std::string>& words);
std::optional<std::vector<std::string>> ReceiveWords(const Descriptor& connection);

}  // namespace marquent::cli
