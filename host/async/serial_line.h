#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/system/bytes.h"
#include "platform/system/descriptor.h"
#include "platform/system/event_loop.h"

namespace marquent::bridge {

// Messages over a serial device, framed as SLIP frames its packets (RFC 1055). No call blocks.
// The device is opened by the first send, and again by the first after a hang-up.
class SerialLine {
public:
    using Receiver = std::function<void(ConstBytes message)>;

    SerialLine(std::string device, int bitsPerSecond, Receiver receiver)
        : m_device(std::move(device)), m_speed(bitsPerSecond), m_receiver(std::move(receiver)) {}
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // False if the device cannot be opened or written.
    bool Send(DWORD id, ConstBytes message);
    // Withdraws the messages with this id that have not begun to leave.
    void Withdraw(DWORD id);

private:
    struct Frame {
        DWORD id;
        std::vector<BYTE> bytes;
        size_t sent = 0;
    };

    bool Open();
    void HangUp();
    void Flush();
    void OnReadable();
    void OnByte(BYTE byte);

    std::string m_device;
    int m_speed;
    Receiver m_receiver;

    Descriptor m_line;
    DescriptorWatch m_watch;
    std::deque<Frame> m_outgoing;
    ScheduledCall m_nextFlush;
    std::vector<BYTE> m_incoming;
    bool m_escaped = false;
};

}  // namespace marquent::bridge
