#include "platform/system/descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace marquent {

void Descriptor::Close() {
    if (m_fd < 0)
        return;
    // Whoever gives up on a descriptor may still want to say why.
    const int error = errno;
    ::close(Release());
    errno = error;
}

bool Descriptor::WriteAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace marquent
