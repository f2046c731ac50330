// The datagram seam on real UDP.
#include <gmock/gmock.h>

#include <array>
#include <chrono>

#include "platform/system/datagram.h"

namespace marquent {
namespace {

TEST(UdpNetworkTest, KeptToLoopbackItNeitherSendsNorListensBeyondIt) {
    const auto network = MakeUdpNetwork(Reach::LoopbackOnly);
    const auto socket = network->Open({});
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->Local().address, kLoopbackAddress);
    EXPECT_NE(socket->Local().port, 0);

    const std::array<BYTE, 3> datagram{1, 2, 3};
    EXPECT_FALSE(socket->Send({{{192, 0, 2, 1}}, 161}, datagram));
    const auto peer = network->Open({{{127, 0, 0, 2}}, 0});
    ASSERT_TRUE(peer);
    EXPECT_TRUE(peer->Send(socket->Local(), datagram));
    ASSERT_TRUE(socket->WaitReadable(std::chrono::seconds(10)));
    std::array<BYTE, 8> buffer{};
    const std::optional<ReceivedDatagram> received = socket->Receive(buffer);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->size, 3u);
    EXPECT_EQ(received->sender, peer->Local());

    EXPECT_NE(MakeUdpNetwork(Reach::Anywhere)->Open({})->Local().address, kLoopbackAddress);
}

}  // namespace
}  // namespace marquent
