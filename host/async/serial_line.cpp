#include "host/async/serial_line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "host/transport/bridge_entries.h"

namespace marquent::bridge {
namespace {

constexpr BYTE kEnd = 0xC0;
constexpr BYTE kEscape = 0xDB;
constexpr BYTE kEscapedEnd = 0xDC;
constexpr BYTE kEscapedEscape = 0xDD;

// How soon a line whose buffer was full is tried again.
constexpr Duration kFlushDelay = std::chrono::milliseconds(20);

std::optional<speed_t> SpeedCode(int bitsPerSecond) {
    constexpr std::pair<int, speed_t> kSpeeds[] = {
        {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const auto& [speed, code] : kSpeeds) {
        if (speed == bitsPerSecond)
            return code;
    }
    return std::nullopt;
}

// The leading end mark cuts off whatever noise the other side has gathered.
std::vector<BYTE> Framed(ConstBytes message) {
    std::vector<BYTE> frame{kEnd};
    for (const BYTE byte : message) {
        if (byte == kEnd || byte == kEscape) {
            frame.push_back(kEscape);
            frame.push_back(byte == kEnd ? kEscapedEnd : kEscapedEscape);
        } else {
            frame.push_back(byte);
        }
    }
    frame.push_back(kEnd);
    return frame;
}

bool ShouldTryLater(ssize_t result) {
    return result < 0 && (errno == EAGAIN || errno == EINTR);
}

}  // namespace

bool SerialLine::Send(DWORD id, ConstBytes message) {
    if (!m_line && !Open())
        return false;
    m_outgoing.push_back({id, Framed(message)});
    Flush();
    return static_cast<bool>(m_line);
}

void SerialLine::Withdraw(DWORD id) {
    std::erase_if(m_outgoing, [id](const Frame& frame) { return frame.id == id && !frame.sent; });
}

bool SerialLine::Open() {
    Descriptor line(open(m_device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const auto speed = SpeedCode(m_speed);
    termios mode{};
    if (!line || !speed || tcgetattr(line.Get(), &mode) != 0)
        return false;
    cfmakeraw(&mode);
    cfsetspeed(&mode, *speed);
    mode.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(line.Get(), TCSANOW, &mode) != 0)
        return false;
    m_line = std::move(line);
    m_watch = DescriptorWatch(m_line.Get(), [this] { OnReadable(); });
    return true;
}

void SerialLine::HangUp() {
    m_watch.Cancel();
    m_line.Close();
    m_outgoing.clear();
    m_incoming.clear();
    m_escaped = false;
}

void SerialLine::Flush() {
    while (!m_outgoing.empty()) {
        Frame& frame = m_outgoing.front();
        const ConstBytes rest = ConstBytes(frame.bytes).subspan(frame.sent);
        const ssize_t written = write(m_line.Get(), rest.data(), rest.size());
        if (ShouldTryLater(written)) {
            m_nextFlush = ScheduledCall(kFlushDelay, [this] { Flush(); });
            return;
        }
        if (written <= 0)
            return HangUp();
        frame.sent += static_cast<size_t>(written);
        if (frame.sent == frame.bytes.size())
            m_outgoing.pop_front();
    }
}

void SerialLine::OnReadable() {
    std::array<BYTE, kMaxDatagram> bytes;
    const ssize_t count = read(m_line.Get(), bytes.data(), bytes.size());
    if (ShouldTryLater(count))
        return;
    if (count <= 0)
        return HangUp();
    for (const BYTE byte : ConstBytes(bytes).first(static_cast<size_t>(count)))
        OnByte(byte);
}

// A frame that fills the buffer is too long for a translator, and is dropped at its end.
void SerialLine::OnByte(BYTE byte) {
    const bool escaped = std::exchange(m_escaped, byte == kEscape);
    const bool full = m_incoming.size() == kMaxDatagram;
    if (byte == kEnd) {
        if (!m_incoming.empty() && !full)
            m_receiver(m_incoming);
        m_incoming.clear();
    } else if (byte != kEscape && !full) {
        m_incoming.push_back(!escaped ? byte : byte == kEscapedEnd ? kEnd : kEscape);
    }
}

}  // namespace marquent::bridge
