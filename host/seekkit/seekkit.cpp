#include "host/seekkit/seekkit.h"

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr std::string_view kDiscoveryProfile = "DISCOVER.INI";
constexpr std::string_view kInputSection = "RtrDiscovery";

AddressList ReadAddressList(std::string_view file, std::string_view key) {
    AddressList list;
    for (std::string& item : SplitList(GetPrivateProfileString(kInputSection, key, "", file))) {
        NETADDRESS address;
        if (iTextToNetAddr(address, item) && address.kind == NetAddrKind::Ip &&
            !bIsNullNetAddr(address))
            list.addresses.push_back(address);
        else
            list.rejected.push_back(std::move(item));
    }
    return list;
}

}  // namespace

bool bGetCmdLineSwitch(std::string_view commandLine, char letter, size_t limit,
                       std::string& value) {
    const std::string name{'-', letter};
    for (const std::string& word : SplitList(commandLine, " \t")) {
        if (!word.starts_with(name))
            continue;
        if (word.size() - name.size() > limit)
            return false;
        value = word.substr(name.size());
        return true;
    }
    return false;
}

std::string vGetDiscoveryString(HINSTANCE module, WORD sectionId, WORD keyId) {
    return GetPrivateProfileString(LoadString(sectionId, module), LoadString(keyId, module), "",
                                   kDiscoveryProfile);
}

AddressList vReadRouterList(std::string_view file) {
    return ReadAddressList(file, "Routers");
}

AddressList vReadArpRouterList(std::string_view file) {
    return ReadAddressList(file, "ArpRouters");
}

AddressList vReadSubnetList(std::string_view file) {
    return ReadAddressList(file, "Subnets");
}

bool bReadStringList(std::string_view file, std::string_view key, std::vector<std::string>& list) {
    const std::shared_ptr<const IniFile> profile = LoadProfile(file);
    const std::optional<std::string_view> value = profile->Find(kInputSection, key);
    const std::string items = ToUpper(value.value_or(""));
    list.clear();
    // An empty item is kept: a list of nothing but empty items is not the same as no list.
    if (!Trim(items).empty()) {
        for (const std::string_view item : Split(items, ','))
            list.emplace_back(Trim(item));
    }
    return value.has_value();
}

std::string vAskInputFileName() {
    const std::string name =
        GetPrivateProfileString("Input", "SharedFileName", "", kDiscoveryProfile);
    return name.empty() ? name : PlatformFile(name);
}

void vGetClientWords(HINSTANCE instance, WORD& a, WORD& b) {
    a = instance;
    b = wGetUniqueId();
}

std::string vGetReadCommunity(DeviceConnection connection, const NETADDRESS& address,
                              bool isDefaultRouter) {
    if (!IsDeviceConnectionOpen(connection))
        return {};
    std::string community = FindDevice(address).value_or(DeviceRecord{}).readCommunity;
    if (community.empty() && isDefaultRouter)
        return GetPrivateProfileString(kHostSection, "DefaultRouterCommunity", "", kHostProfile);
    return community;
}

int iStoreReadCommunity(DeviceConnection connection, const NETADDRESS& address,
                        std::string_view community) {
    if (!IsDeviceConnectionOpen(connection))
        return -1;
    DeviceRecord device = FindDevice(address).value_or(DeviceRecord{address});
    if (device.readCommunity == community)
        return 0;
    device.readCommunity = community;
    return StoreDevice(device) ? 0 : -1;
}

bool bGetNetworkAddr(const NETADDRESS& address, const NETADDRESS& mask, NETADDRESS& network) {
    if (address.kind != NetAddrKind::Ip || mask.kind != NetAddrKind::Ip || bIsNullNetAddr(mask))
        return false;
    network =
        NETADDRESS::FromIp(Ipv4Address::FromNumber(address.Ip().Number() & mask.Ip().Number()));
    return true;
}

bool bAddrOnSubnet(const NETADDRESS& subnet, const NETADDRESS& mask, const NETADDRESS& address) {
    NETADDRESS network;
    return bGetNetworkAddr(address, mask, network) && bEqualNetAddr(network, subnet);
}

std::string vMacToText(const MacAddress& mac) {
    return ToUpper(HexText(mac.bytes));
}

}  // namespace marquent
