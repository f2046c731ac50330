#pragma once

#include <gmock/gmock.h>

#include "meshmap/tests/segments.h"
#include "testing/network_test.h"

namespace marquent::meshmap {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Plays the server's client.
class MeshmapTest : public NetworkTest {
protected:
    // Below the registered messages: the shutdown message may be registered first, as 0xC000, and
    // the client does not record that one.
    static constexpr WORD kResultMessage = WM_USER + 7;

    explicit MeshmapTest(World world = World::Simulated) : NetworkTest(world) {
        LoadDemoSegments(network);
    }

    HTASK Start(const std::string& switches) {
        return WinExec(kMeshmapProgram,
                       Format("%s -c%d -m%d", switches.c_str(), client.Handle(), kResultMessage),
                       SW_SHOWNORMAL)
            .task;
    }

    // Waits for the one hand-back, copies its result and closes the server.
    std::optional<NodeTopology> Finish(HTASK server) {
        const std::optional<MSG> message = client.Next();
        if (!message) {
            ADD_FAILURE() << "the run did not end";
            return std::nullopt;
        }
        RunFor(std::chrono::minutes(1));
        EXPECT_TRUE(client.messages.empty()) << "a second hand-back";
        const HGLOBAL result{LOWORD(message->lParam)};
        std::optional<NodeTopology> topology = ReadNodeResult(result);
        EXPECT_EQ(topology.has_value(), result != 0);
        EXPECT_TRUE(PostMessage(HWND(HIWORD(message->lParam)), WM_CLOSE));
        EXPECT_TRUE(RunUntil([&] { return !IsTaskRunning(server); }, std::chrono::seconds(1)));
        return topology;
    }

    std::optional<NodeTopology> TryMap(const std::string& seed) {
        return Finish(Start("-n" + seed));
    }
    NodeTopology Map(const std::string& seed = Ip(1)) {
        return TryMap(seed).value_or(NodeTopology{});
    }

    // Adds rows, one to a line, to a table of module n.
    void AddRows(int n, const std::string& table, const std::string& rows) {
        network.Extend(Ip(n), "table " + table + "\n" + rows + "\nend");
    }

    // "kind mac@module slot/port/cluster status addresses", with the last two bytes of each MAC.
    static std::vector<std::string> Lines(const NodeTopology& topology) {
        std::vector<std::string> lines;
        for (const auto& [record, addresses] : topology.nodes) {
            std::string line = Format(
                "%s %02x%02x@%02x%02x %d/%d/%d %c",
                record.kind == NodeKind::Node ? "node" : "module", record.mac.bytes[4],
                record.mac.bytes[5], record.moduleMac.bytes[4], record.moduleMac.bytes[5],
                record.slot, record.port, record.cluster, "?+-"[static_cast<int>(record.status)]);
            for (const NETADDRESS& address : addresses) {
                if (address.kind != NetAddrKind::Empty)
                    line += " " + vNetAddrToText(address);
            }
            lines.push_back(line);
        }
        return lines;
    }

    static std::string HeaderLine(const NodeTopology& topology) {
        const NodeResultHeader& header = topology.header;
        return Format("type %d ring %d speed %d backplane %d interface %d slot %d addresses %d",
                      static_cast<int>(header.networkType), header.ringNumber, header.ringSpeed,
                      header.backplane, header.seedInterface, header.seedSlot, header.maxNet);
    }

    RecordingWindow client;
};

}  // namespace marquent::meshmap
