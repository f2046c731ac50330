#pragma once

#include <string_view>
#include <utility>

namespace marquent {

// Owns a file descriptor of the operating system.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        Close();
        m_fd = other.Release();
        return *this;
    }
    ~Descriptor() { Close(); }

    explicit operator bool() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Close();

    // False unless every byte was written.
    bool WriteAll(std::string_view bytes) const;

private:
    int m_fd = -1;
};

}  // namespace marquent
