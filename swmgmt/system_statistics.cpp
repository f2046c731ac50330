// The software version, the time since the start, and the ports that are live in each bridge group.
// A port whose interface cannot be read is not counted as live; the others still are.
#include <charconv>

#include "swmgmt/interfaces.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr Column kSoftwareVersion = kAgentInfo[10].Octets(20);
// SNMP counts this in hundredths of a second, and the value goes into the record as it is: 360000
// is one hour.
constexpr Column kSysUpTime = kSystem[3].As(Tag::TimeTicks);

// From this value of kGroupSpanningTree on, a group runs a spanning tree.
constexpr int32_t kFirstTreeProtocol = 3;

// In the group's view.
constexpr Column kBridgeAddress = Table{"1.3.6.1.4.1.930.3.17.1."}[1].Octets(6);
// A bridge identifier of eight octets, two of priority and then six of address. It is copied
// whole, whereas the group's own priority and address are stored separately.
constexpr Column kDesignatedRoot = kStp[5].Octets(8);
constexpr Column kStpPort = kStpPorts[1];
constexpr Column kStpPortState = kStpPorts[3];
constexpr int32_t kForwarding = 5;

// "V3.1" gives 3, 1, 0, 0.
void ParseVersion(std::string_view text, std::span<uint8_t> numbers) {
    // Each round takes one part of the text, so the length of numbers decides how many parts are
    // read. Once the text is used up, the remaining numbers become 0.
    for (uint8_t& number : numbers) {
        const std::string_view part = text.substr(0, text.find('.'));
        // Skips letters before the first digit, as in "V3". If there is no digit, min turns npos
        // into the length of the part, from_chars gets an empty range, and value stays 0.
        const size_t digits = std::min(part.find_first_of("0123456789"), part.size());
        unsigned value = 0;
        std::from_chars(part.data() + digits, part.data() + part.size(), value);
        number = value;
        // Drops the part and its dot. The last part has no dot, and min keeps the removal within
        // the text: "1" has size 1, so 1 character goes and not 2.
        text.remove_prefix(std::min(part.size() + 1, text.size()));
    }
}

// Fills one entry of the record for one bridge group. The caller picks one of the two Read methods
// by the group's spanning tree protocol. The entry must start out zeroed, because MarkLive just
// adds bits, and both references must outlive the reader.
class GroupReader {
public:
    GroupReader(Operation& op, int group, GroupStats& stats)
        : m_op(op), m_group(group), m_stats(stats) {
        // The agent counts groups from 1 and the record from 0.
        stats.groupNumber = group - 1u;
    }

    void ReadWithoutTree() {
        for (const Reply& port :
             m_op.At(m_group).WalkBelow({kGroupPortGroup, kGroupPortNumber, kGroupPortIfIndex})) {
            // An ifIndex of 0 means there is no interface to ask about.
            if (port[kGroupPortIfIndex] == 0)
                continue;
            Reply interface;
            // The status is looked at after a successful read only, since interface is otherwise
            // still empty. A failure of the walk itself is not caught here and ends the whole GET.
            if (Succeeds([&] {
                    interface =
                        m_op.At(port[kGroupPortIfIndex]).Get({kMapSlot, kMapPort, kIfOperStatus});
                }) &&
                interface[kIfOperStatus] == kUp)
                MarkLive(interface[kMapSlot], interface[kMapPort]);
        }
    }

    void ReadWithTree() {
        const Reply bridge =
            m_op.At().InGroup(m_group).Get({kDesignatedRoot, kStpPriority, kBridgeAddress});
        // High byte first, whatever the byte order of the machine: 4096 is 0x1000 and is stored as
        // 10 00.
        m_stats.priority[0] = bridge[kStpPriority] >> 8;
        m_stats.priority[1] = bridge[kStpPriority];
        bridge.CopyTo(kBridgeAddress, m_stats.bridgeAddress);
        bridge.CopyTo(kDesignatedRoot, m_stats.designatedRoot);

        for (const Reply& port : m_op.Top().InGroup(m_group).Walk({kStpPort, kStpPortState})) {
            if (port[kStpPortState] == kForwarding)
                ReadForwardingPort(port[kStpPort]);
        }
    }

private:
    // Goes from the number of the port in the spanning tree to its ifIndex, and from there to the
    // interface. The order of the conditions matters, because each one relies on the read before
    // it. If a read fails, the ifIndex is 0 or the interface is not up, the port is left unmarked.
    void ReadForwardingPort(uint32_t number) {
        int32_t ifIndex = 0;
        Reply interface;
        if (!Succeeds([&] {
                ifIndex = m_op.At(m_group, number).Get({kGroupPortIfIndex})[kGroupPortIfIndex];
            }) ||
            ifIndex == 0 || !Succeeds([&] {
                interface = m_op.At(ifIndex).Get({kMapSlot, kMapPort, kIfOperStatus, kIfDescr});
            }) ||
            interface[kIfOperStatus] != kUp)
            return;
        // A virtual interface stands for all the ports of its ring.
        const std::string_view description = interface.Text(kIfDescr);
        // A description with V but no ring number marks nothing.
        if (!description.starts_with('V'))
            MarkLive(interface[kMapSlot], interface[kMapPort]);
        else if (const auto ring = RingNumber(description))
            ReadRingMembers(*ring);
    }

    void ReadRingMembers(uint16_t ring) {
        for (const Reply& member : m_op.Top().InGroup(m_group).Walk(
                 {kMemberKind, kMemberVlan, kMemberSlot, kMemberPort, kMemberIfIndex})) {
            // The walk returns the members of every ring in the group, so they are filtered by
            // number here. IsUp comes last because it costs a request for each member.
            if (member[kMemberVlan] == ring && member[kMemberIfIndex] != 0 &&
                IsUp(member[kMemberIfIndex]))
                MarkLive(member[kMemberSlot], member[kMemberPort]);
        }
    }

    bool IsUp(int32_t ifIndex) {
        bool up = false;
        // The result of Succeeds can be dropped: after a failed read, up is still false, and the
        // member counts as down.
        Succeeds([&] { up = m_op.At(ifIndex).Get({kIfOperStatus})[kIfOperStatus] == kUp; });
        return up;
    }

    // Takes the agent's numbers and converts them itself. The slot selects a word of livePorts and
    // the port a bit in it: slot 0, port 3 of the record sets 1 << 3, which is 8. Ports from 16 on
    // have no bit and are left out.
    void MarkLive(uint8_t agentSlot, uint8_t agentPort) {
        constexpr uint8_t kPortsInWord = 16;
        const PortPlace place = m_op.Numbers().In(agentSlot, agentPort);
        if (place.port < kPortsInWord)
            m_stats.livePorts[place.slot] |= 1 << place.port;
    }

    Operation& m_op;
    int m_group;
    GroupStats& m_stats;
};

void GetSystemStats(Operation& op, SYSTEMSTATS& stats) {
    stats = {.marker = 1};
    op.Cached(&SessionCache::hardware);
    const Reply system = op.At().Get({kSoftwareVersion, kSysUpTime});
    ParseVersion(system.Text(kSoftwareVersion), stats.version);
    stats.upTime = system[kSysUpTime];

    for (const Reply& row : op.At().Walk({kGroupIndex, kGroupSpanningTree})) {
        // The entry is appended before it is filled. An error that the reader does not catch ends
        // the GET with the groups after it unread.
        GroupReader reader(op, row[kGroupIndex], Append(stats, stats.groups));
        if (row[kGroupSpanningTree] < kFirstTreeProtocol)
            reader.ReadWithoutTree();
        else
            reader.ReadWithTree();
    }
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETSYSTEMSTATS, SYSTEMSTATS, GetSystemStats)

}  // namespace marquent
