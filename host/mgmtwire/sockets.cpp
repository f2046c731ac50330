#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include "host/mgmtwire/mgmtwire.h"

namespace marquent {

static_assert(SocketAddress::kInternet == AF_INET && kDatagramSocket == SOCK_DGRAM);

DWORD INETADDR(const char* text) {
    return ::inet_addr(text);
}

int SOCKET(int family, int type, int protocol) {
    return ::socket(family, type | SOCK_CLOEXEC, protocol);
}

int CONNECT(int socket, const SocketAddress* address, int size) {
    if (size != sizeof(SocketAddress))
        return -1;
    const auto peer = std::bit_cast<sockaddr>(*address);
    return ::connect(socket, &peer, sizeof peer);
}

int GETSOCKNAME(int socket, SocketAddress* address, int* size) {
    sockaddr local{};
    socklen_t length = sizeof local;
    if (*size < static_cast<int>(length) || ::getsockname(socket, &local, &length) != 0)
        return -1;
    *address = std::bit_cast<SocketAddress>(local);
    *size = sizeof local;
    return 0;
}

int CLOSESOCKET(int socket) {
    return ::close(socket);
}

int GETHOSTNAME(char* name, int size) {
    return size > 0 ? ::gethostname(name, static_cast<size_t>(size)) : -1;
}

const DWORD* GETHOSTBYNAME(const char* name) {
    const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
    addrinfo* first = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &first) != 0)
        return nullptr;
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(first, ::freeaddrinfo);

    static std::vector<DWORD> addresses;
    addresses.clear();
    for (const addrinfo* entry = first; entry; entry = entry->ai_next)
        addresses.push_back(std::bit_cast<SocketAddress>(*entry->ai_addr).address);
    addresses.push_back(0);
    return addresses.data();
}

WORD NTOHS(WORD value) {
    return ntohs(value);
}

}  // namespace marquent
