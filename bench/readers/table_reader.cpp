// table_reader agent|bare: reads the ARP table of the agent at 127.0.0.1:161, and prints a line for
// each row. It is a program of its own so that its time and memory can be set beside snmpwalk's.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>

#include "bench/readers/arp_walk.h"
#include "host/codec/message.h"
#include "platform/system/descriptor.h"
#include "translator/translator.h"

namespace marquent::bench {
namespace {

constexpr size_t kMaxRows = 100000;

void ReadThroughAgentObject() {
    if (!hXltrOpenDefault(kThisModule, {}, "", false))
        return;
    const ArpWalk walk(kLoopbackAddress, [](const MibRow& row) {
        std::printf("%s %s %s %s\n", row[0].Text().c_str(), row[1].Text().c_str(),
                    row[2].Text().c_str(), row[3].Text().c_str());
    });
    RunUntil([&] { return walk.IsDone(); }, std::chrono::minutes(1));
    iXltrClose();
}

// The least that any reader must do: send, receive, and ask for what follows.
void ReadInBareLoop() {
    const Descriptor socket(::socket(AF_INET, SOCK_DGRAM, 0));
    const sockaddr_in agent{AF_INET, htons(161), {htonl(INADDR_LOOPBACK)}};
    const timeval patience{5};
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&agent), sizeof agent) != 0)
        return;

    const snmp::Oid entry{1, 3, 6, 1, 2, 1, 4, 22, 1};
    const snmp::Oid firstColumn = entry + 1;
    snmp::Message message{.community = "public",
                          .bindings = {{entry + 1}, {entry + 2}, {entry + 3}, {entry + 4}}};
    std::array<BYTE, XLTR_RXBUF_SIZE> buffer{};
    for (size_t row = 0; row < kMaxRows; ++row) {
        message.type = snmp::PduType::GetNextRequest;
        ++message.requestId;
        for (snmp::VarBind& binding : message.bindings)
            binding.value = {};
        const ConstBytes request = snmp::Encode(message, buffer);
        ::send(socket.Get(), request.data(), request.size(), 0);
        const ssize_t size = ::recv(socket.Get(), buffer.data(), buffer.size(), 0);
        if (size < 0 || !snmp::Decode(ConstBytes(buffer).first(size), message) ||
            message.errorStatus != snmp::ErrorStatus::NoError ||
            !message.bindings.at(0).name.StartsWith(firstColumn))
            return;
        std::puts("row");
    }
}

}  // namespace
}  // namespace marquent::bench

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "bare")
        marquent::bench::ReadInBareLoop();
    else
        marquent::bench::ReadThroughAgentObject();
}
