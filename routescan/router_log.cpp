#include "routescan/router_log.h"

#include "host/seekkit/seekkit.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "routescan/settings.h"

namespace marquent::routescan {
namespace {

std::string logPath;
bool noAgentLogged = false;

std::string TimeOfDay() {
    const std::tm now = LocalTime(WallTime());
    return Format("%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
}

void Append(const std::string& text) {
    if (!logPath.empty())
        AppendToFile(logPath, text);
}

std::string AddressOf(const DEVRECORD& record) {
    return vNetAddrToText(record.address);
}

std::string MaskOf(const DEVRECORD& record) {
    return vNetAddrToText(record.secondAddress);
}

void DumpList(TextId heading, TextId line, std::span<const NETADDRESS> addresses) {
    Log(heading, addresses.size());
    for (size_t i = 0; i < addresses.size(); ++i)
        Log(line, i, vNetAddrToText(addresses[i]));
}

}  // namespace

void OpenRouterLog() {
    noAgentLogged = false;
    const std::string name = vGetDiscoveryString(kThisModule, IDS_LOG_SECTION, IDS_KEY_LOG_FILE);
    if (std::string path; !name.empty() && !FindPlatformPath(name, path) && ReplaceFile(path, ""))
        logPath = path;
}

void LogText(const std::string& text) {
    if (!logPath.empty())
        Append(TimeOfDay() + "\t" + text);
}

void LogNoAgent(const NETADDRESS& address, const char* reason) {
    if (!std::exchange(noAgentLogged, true))
        Log(IDS_LOG_NO_AGENT, vNetAddrToText(address), std::string(reason));
}

void DumpInput(const DiscoveryInput& input) {
    Log(IDS_LOG_INPUT);
    Log(IDS_LOG_DEFAULT_ROUTER, vNetAddrToText(input.defaultRouter));
    DumpList(IDS_LOG_ARP_ROUTERS, IDS_LOG_ARP_ROUTER, input.arpRouters);
    DumpList(IDS_LOG_SUBNETS, IDS_LOG_SUBNET, input.subnets);
    Log(IDS_LOG_TOPOLOGY_FLAG, input.topology);
    Log(IDS_LOG_INPUT_END);
}

void DumpInterfaces(const ROUTERENTRY& router) {
    std::string text =
        Text(IDS_DUMP_ROUTER, AddressOf(router.record), router.interfaces.size(), TimeOfDay());
    for (const ROUTERENTRY& interface : router.interfaces) {
        const DEVRECORD& record = interface.record;
        text += Text(IDS_DUMP_INTERFACE, AddressOf(record), MaskOf(record), +record.interfaceIndex);
    }
    Append(text);
}

void DumpDevices(const ROUTERENTRY& interface, const RecordList& devices) {
    if (logPath.empty())
        return;
    const std::string address = AddressOf(interface.record);
    std::string text = bIsNullNetAddr(interface.subnet)
                           ? Text(IDS_DUMP_WHOLE_TABLE, address, devices.size(), TimeOfDay())
                           : Text(IDS_DUMP_SUBNET_TABLE, address, devices.size(),
                                  vNetAddrToText(interface.subnet), TimeOfDay());
    for (const DiscoveryRecord& device : devices)
        text += Text(IDS_DUMP_DEVICE, AddressOf(device.fields), vMacToText(device.fields.mac));
    Append(text);
}

void DumpTopology(const RecordList& subnets, std::span<const ROUTERENTRY> routers) {
    Log(IDS_LOG_TOPOLOGY);
    for (size_t number = 0; const DiscoveryRecord& subnet : subnets) {
        Log(IDS_LOG_TOPOLOGY_SUBNET, ++number, AddressOf(subnet.fields), MaskOf(subnet.fields),
            subnet.subRecords.size(), static_cast<int>(subnet.fields.media));
        for (size_t i = 0; i < subnet.subRecords.size(); ++i)
            Log(IDS_LOG_TOPOLOGY_SUBNET_ROUTER, i + 1, AddressOf(subnet.subRecords[i]));
    }
    for (size_t slot = 0; const ROUTERENTRY& router : routers) {
        Log(IDS_LOG_TOPOLOGY_ROUTER, slot++, AddressOf(router.record), router.interfaces.size());
        for (size_t i = 0; i < router.interfaces.size(); ++i) {
            const DEVRECORD& record = router.interfaces[i].record;
            Log(IDS_LOG_TOPOLOGY_INTERFACE, i + 1, AddressOf(record), +record.interfaceIndex,
                vMacToText(record.mac), MaskOf(record), static_cast<int>(record.media));
        }
    }
}

}  // namespace marquent::routescan
