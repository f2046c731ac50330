#include "cli/run_socket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/system/text.h"

namespace marquent::cli {
namespace {

constexpr size_t kMaxMessage = 16384;

Descriptor NewSocket() {
    return Descriptor(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

// Calls bind or connect.
bool UseAddress(int (*call)(int, const sockaddr*, socklen_t), const Descriptor& socket,
                const std::string& path) {
    sockaddr_un address{AF_UNIX};
    return CopyText(address.sun_path, path) &&
           call(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

Descriptor IfSameUser(Descriptor connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool same = ::getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
                      peer.uid == ::geteuid();
    return same ? std::move(connection) : Descriptor();
}

}  // namespace

RunSocket::RunSocket(const std::filesystem::path& directory) {
    std::error_code ignored;  // opening it fails as well
    if (std::filesystem::create_directories(directory, ignored))
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ignored);
    m_directory = Descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

RunSocket::~RunSocket() {
    if (m_listener)
        ::unlink(SocketPath().c_str());
}

// A socket's address has room for a short path only, and the directory's may be long.
std::string RunSocket::SocketPath() const {
    return Format("/proc/self/fd/%d/marquent.sock", m_directory.Get());
}

bool RunSocket::BecomeHost() {
    if (::flock(m_directory.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    ::unlink(SocketPath().c_str());
    Descriptor listener = NewSocket();
    if (::fchmod(listener.Get(), S_IRUSR | S_IWUSR) != 0 ||
        !UseAddress(::bind, listener, SocketPath()) || ::listen(listener.Get(), SOMAXCONN) != 0)
        return false;
    m_listener = std::move(listener);
    return true;
}

Descriptor RunSocket::Accept() const {
    return IfSameUser(
        Descriptor(::accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)));
}

Descriptor RunSocket::Connect() const {
    Descriptor connection = NewSocket();
    return UseAddress(::connect, connection, SocketPath()) ? IfSameUser(std::move(connection))
                                                           : Descriptor();
}

bool SendWords(const Descriptor& connection, const std::vector<std::string>& words) {
    const std::string message = Join(words, {"\0", 1}) + '\0';
    return message.size() <= kMaxMessage &&
           ::send(connection.Get(), message.data(), message.size(), MSG_NOSIGNAL) >= 0;
}

std::optional<std::vector<std::string>> ReceiveWords(const Descriptor& connection) {
    std::string message(kMaxMessage, '\0');
    const ssize_t size = ::recv(connection.Get(), message.data(), message.size(), 0);
    if (size <= 0)
        return std::nullopt;
    message.resize(size - 1);
    const std::vector<std::string_view> words = Split(message, '\0');
    return std::vector<std::string>(words.begin(), words.end());
}

}  // namespace marquent::cli
