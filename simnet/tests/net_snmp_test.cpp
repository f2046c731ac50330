// simnet and the codec against an independent implementation, over real UDP.
#include "testing/peers/net_snmp.h"

#include <gmock/gmock.h>

#include <csignal>

#include "testing/network_test.h"

namespace marquent::simnet {
namespace {

using snmp::Value;
using ::testing::HasSubstr;

class NetSnmpTest : public NetworkTest {
protected:
    NetSnmpTest() : NetworkTest(World::Real) {
        network.Load(R"(
            device 127.0.1.1
                community public rw
                1.3.9.1.0 string "core" rw
                1.3.9.2.0 oid enterprises.32473.4294967295
                1.3.9.3.0 ticks 360000
                table 1.3.9.4.1
                    columns ip mac integer counter gauge
                    index 1
                    row 192.0.2.200 02:00:00:aa:bb:cc -129 4294967295 128
                    row 192.0.2.3   02:00:00:00:00:01 - - -
                end
            end)");
    }

    std::string Target() const { return "127.0.1.1:" + std::to_string(network.Port()); }
};

TEST_F(NetSnmpTest, SnmpwalkReadsEveryType) {
    const ProcessResult walk = RunSnmpTool("snmpwalk", {"-c", "public", Target(), "1.3"});
    EXPECT_EQ(walk.status, 0);
    EXPECT_EQ(walk.output,
              ".1.3.9.1.0 = STRING: \"core\"\n"
              ".1.3.9.2.0 = OID: .1.3.6.1.4.1.32473.4294967295\n"
              ".1.3.9.3.0 = Timeticks: (360000) 1:00:00.00\n"
              ".1.3.9.4.1.1.192.0.2.3 = IpAddress: 192.0.2.3\n"
              ".1.3.9.4.1.1.192.0.2.200 = IpAddress: 192.0.2.200\n"
              ".1.3.9.4.1.2.192.0.2.3 = Hex-STRING: 02 00 00 00 00 01 \n"
              ".1.3.9.4.1.2.192.0.2.200 = Hex-STRING: 02 00 00 AA BB CC \n"
              ".1.3.9.4.1.3.192.0.2.200 = INTEGER: -129\n"
              ".1.3.9.4.1.4.192.0.2.200 = Counter32: 4294967295\n"
              ".1.3.9.4.1.5.192.0.2.200 = Gauge32: 128\n"
              "End of MIB\n");
}

TEST_F(NetSnmpTest, SnmpsetWritesAndIsToldOfARefusal) {
    const std::string name(300, 'n');
    EXPECT_EQ(RunSnmpTool("snmpset", {"-c", "public", Target(), "1.3.9.1.0", "s", name}).status, 0);
    EXPECT_EQ(network.DeviceAt("127.0.1.1").Get("1.3.9.1.0"), Value::Text(name));
    EXPECT_THAT(RunSnmpTool("snmpset", {"-c", "public", Target(), "1.3.9.1.0", "i", "1"}).output,
                HasSubstr("badValue"));
}

TEST_F(NetSnmpTest, TheSimulateCommandServesAFileUntilItIsStopped) {
    const std::string marquent = (LibraryDirectory() / ".." / "bin" / "marquent").string();
    WriteFile("lab.net", "device 127.0.5.1\n 1.3.9.0 gauge 42\n end");
    ChildProcess simulator({marquent, "--dir", ".", "simulate", "lab.net"});
    const std::string_view heading = "address\tport\n127.0.5.1\t";
    ASSERT_TRUE(simulator.WaitForOutput(heading)) << simulator.Output();
    const int port = std::stoi(simulator.Output().substr(heading.size()));
    EXPECT_EQ(RunSnmpTool("snmpget", {"-c", "any", "127.0.5.1:" + std::to_string(port), "1.3.9.0"})
                  .output,
              ".1.3.9.0 = Gauge32: 42\n");
    simulator.Signal(SIGTERM);
    EXPECT_EQ(simulator.Finish().status, 0);

    WriteFile("lab.net", "device 192.0.2.1\n end");
    const ProcessResult refusal =
        ChildProcess({marquent, "--dir", ".", "simulate", "lab.net"}).Finish();
    EXPECT_EQ(refusal.status, 1);
    EXPECT_EQ(refusal.output, "marquent: lab.net:1: 192.0.2.1 lies outside 127.0.0.0/8\n");
}

TEST_F(NetSnmpTest, TheDaemonsUnderstandOurMessages) {
    const Snmpd agent("rocommunity public 127.0.0.0/8 .1.3.6.1.2.1.1\n sysLocation attic\n");
    const auto socket = CurrentNetwork().Open({});
    snmp::Message message{.community = "public",
                          .requestId = 0xFEDCBA98,
                          .bindings = {{network.Resolve("mib2.1.6.0"), {}}}};
    socket->Send({kLoopbackAddress, agent.Port()}, snmp::Encode(message));
    ASSERT_TRUE(socket->WaitReadable(ChildProcess::kPatience));
    std::array<BYTE, 2048> buffer{};
    const size_t size = socket->Receive(buffer).value().size;
    message.type = snmp::PduType::GetResponse;
    message.bindings[0].value = Value::Text("attic");
    EXPECT_EQ(snmp::Decode({buffer.data(), size}), message);

    Snmptrapd receiver;
    message.type = snmp::PduType::Trap;
    message.trap = {
        network.Resolve("enterprises.32473"), {127, 0, 0, 9}, snmp::kEnterpriseSpecific, 17};
    socket->Send({kLoopbackAddress, receiver.Port()}, snmp::Encode(message));
    EXPECT_TRUE(receiver.Process().WaitForOutput(".1.3.6.1.2.1.1.6.0 = STRING: \"attic\""));
    EXPECT_THAT(receiver.Process().Output(), HasSubstr(".32473 Enterprise Specific Trap (17)"));
}

}  // namespace
}  // namespace marquent::simnet
