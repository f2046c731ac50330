/*
 * Writes the module table, the node rows and the finished result as text for whoever looks into a
 * run. The level is read from the settings on each call, so a change takes effect at the next
 * trace: 0 writes no file, and 2 adds the step log to the tables. Helpers build the text for one
 * record at a time, and the public functions join these and append them to a file.
 */
#include "meshmap/trace.h"

#include "meshmap/settings.h"
#include "platform/framework/win_app.h"

namespace marquent::meshmap {
namespace {

constexpr std::string_view kStepsFile = "ndtopo.log";
constexpr std::string_view kTablesFile = "ndtopo.txt";
constexpr int kTraceSteps = 2;
// A longer line is cut here, and loses the line break at its end too.
constexpr size_t kMaxLineLength = 319;

int TraceLevel() {
    return GetPrivateProfileInt("Node Topology", "Trace", 0, vIniPath(kOptionsFile));
}

// The box delivers messages while it is open, so it waits until the step that traced is over.
void ComplainOfLogFile() {
    // Stays set until the box is closed, so failures in the meantime add no second box. The frame
    // is tested first: without a main window nothing is posted, and the flag must stay clear for a
    // later failure.
    static bool complaining = false;
    const CWnd* frame = AfxGetApp()->m_pMainWnd;
    if (!frame || std::exchange(complaining, true))
        return;
    PostCall(frame->GetSafeHwnd(), [] {
        AfxMessageBox("Cannot write to the log file!");
        complaining = false;
    });
}

std::string Hex(const MacAddress& mac) {
    return ToUpper(HexText(mac.bytes));
}

std::string Rule(size_t length) {
    return std::string(length, '-') + "\n";
}

// The brackets hold interface, slot and port, and the two codes follow. "[1-1-0] 7 2" is interface
// 1, slot 1, port 0, chassis code 7 and backplane code 2.
std::string ModuleLines(int index, const NMMRECORD& nmm) {
    return Format("\t[%d]-%d %s %s\n", index, nmm.local, vNetAddrToText(nmm.address).c_str(),
                  vNetAddrToText(nmm.reporter).c_str()) +
           Format("\t\t%s [%d-%d-%d] %d %d\n", Hex(nmm.topologyMac).c_str(), nmm.ifIndex, nmm.slot,
                  nmm.port, nmm.identity.chassisCode, nmm.identity.backplaneCode) +
           Format("\t\t%s [%d]\n", Hex(nmm.primaryMac).c_str(), nmm.excluded);
}

std::string NodeRowLines(int index, const NMMRECORD& nmm) {
    std::string text = Rule(51) + Format("hShowNodes for %d\n", index);
    for (int number = 0; const NodeRow& row : nmm.nodes) {
        text +=
            Format("\t[%d] %d %s [%d-%d-%d] %d %d\n", number++, row.removed, Hex(row.mac).c_str(),
                   row.ifIndex, row.slot, row.port, row.authStatus, static_cast<int>(row.status));
    }
    return text;
}

// "[4] 1 020000310201 - [020000310002-1-3-6] 0 BP 0" is record 4 of kind 1 with its MAC address,
// then its module's MAC address, interface 1, slot 3 and port 6, cluster 0 and attachment point 0.
std::string RecordLines(int number, const TopologyNode& node) {
    const NodeRecord& record = node.record;
    const ModuleIdentity& identity = record.identity;
    std::string text =
        Format("[%d] %d %s - [%s-%d-%d-%d] %d BP %d\n\t", number, static_cast<int>(record.kind),
               Hex(record.mac).c_str(), Hex(record.moduleMac).c_str(), record.moduleInterface,
               record.slot, record.port, record.cluster, record.attachmentPoint);
    text += Format("     Status %d\n", static_cast<int>(record.status));
    for (const NETADDRESS& address : node.addresses)
        text += Format("[%s] ", vNetAddrToText(address).c_str());
    text += Format("Factor %d RelPos %d Chassis %d Bkpl %d\n", record.encodeFactor,
                   record.relativePosition, identity.chassisCode, identity.backplaneCode);
    text += Format("DBIDs: Agent %lu Vendor %lu Device %lu\n",
                   static_cast<unsigned long>(identity.agentId),
                   static_cast<unsigned long>(identity.vendorId),
                   static_cast<unsigned long>(identity.deviceId));
    // An identifier that was not learned is left out rather than shown as empty brackets.
    for (const ShortOid& oid :
         {identity.sysObjectId, identity.chassisType, identity.componentType}) {
        if (!oid.IsEmpty())
            text += Format("[%s.]\n", oid.ToString().c_str());
    }
    return text;
}

}  // namespace

void vTraceLine(std::string_view text) {
    // The level is tested first, so at other levels the file is not touched and no complaint can
    // arise.
    if (TraceLevel() == kTraceSteps && !AppendToFile(kStepsFile, text.substr(0, kMaxLineLength)))
        ComplainOfLogFile();
}

void PrintAllNmm(const NmmList& list) {
    const int level = TraceLevel();
    OutputDebugString(Format("Trace = %d\n", level));
    if (level == 0)
        return;
    // Once before the file is opened and once after, so that the log shows whether it could be.
    constexpr std::string_view kStart = "(PrintAllNmm): start!\n";
    vTraceLine(kStart);
    // The rule also serves as a test of the file: if it cannot be appended, the tables are not
    // built at all.
    if (!AppendToFile(kTablesFile, Rule(53)))
        return;
    vTraceLine(kStart);

    // Collected apart, so that the node rows follow the whole module table. Both use the same
    // index, which ties a block of rows to its module.
    std::string modules = Format("NmmTable -- wTotal %d\n", static_cast<int>(list.records.size()));
    std::string nodes;
    for (int index = 0; const NMMRECORD& nmm : list.records) {
        modules += ModuleLines(index, nmm);
        if (!nmm.nodes.empty())
            nodes += NodeRowLines(index, nmm);
        ++index;
    }
    AppendToFile(kTablesFile, modules + Rule(52) + nodes);
    vTraceLine("(PrintAllNmm): exit!\n");
}

void vDumpNodeResult(HGLOBAL result) {
    const int level = TraceLevel();
    OutputDebugString(Format("Trace = %u\n", static_cast<unsigned>(level)));
    // The block is read only when tracing is on. One that cannot be read as a result is passed
    // over without a trace.
    const std::optional<NodeTopology> topology = level == 0 ? std::nullopt : ReadNodeResult(result);
    if (!topology)
        return;
    const NodeResultHeader& header = topology->header;
    std::string text = "NODE TOPO -------------------\n";
    text += Format("\tTotal %d RingNumber %d BP %d RingSpeed %d\n", header.total, header.ringNumber,
                   header.backplane, header.ringSpeed);
    text += Format("\tNetwork Type %d RepIf %d RepSlot %d MaxNet %d\n",
                   static_cast<int>(header.networkType), header.seedInterface, header.seedSlot,
                   header.maxNet);
    for (int number = 0; const TopologyNode& node : topology->nodes)
        text += RecordLines(number++, node);
    AppendToFile(kTablesFile, text);
}

}  // namespace marquent::meshmap
