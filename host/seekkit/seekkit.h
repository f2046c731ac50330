// seekkit, the host's utilities for discovery programs.
#pragma once

#include <string>
#include <vector>

#include "host/devicestore/device_store.h"
#include "host/seekkit/record_block.h"

namespace marquent {

// Finds the first "-<letter>value" among the blank-separated words. False, and no change, if there
// is none or its value is longer than `limit`.
bool bGetCmdLineSwitch(std::string_view commandLine, char letter, size_t limit, std::string& value);

// A value of DISCOVER.INI, whose section and key are numbered texts of the module.
std::string vGetDiscoveryString(HINSTANCE module, WORD sectionId, WORD keyId);

// The comma-separated lists in the section [RtrDiscovery] of an input file.
struct AddressList {
    std::vector<NETADDRESS> addresses;
    std::vector<std::string> rejected;  // the items that are no IP address of a device or network
};
AddressList vReadRouterList(std::string_view file);
AddressList vReadArpRouterList(std::string_view file);
AddressList vReadSubnetList(std::string_view file);

// In upper case, each trimmed; empty items are kept. No items if the value is blank. False if the
// file does not have the key.
bool bReadStringList(std::string_view file, std::string_view key, std::vector<std::string>& list);

// The site's own input file, which has what a run's file lacks: [Input] SharedFileName of
// DISCOVER.INI. Empty if there is none.
std::string vAskInputFileName();

// Two numbers, neither 0, by which a client that has started several runs can tell them apart.
void vGetClientWords(HINSTANCE instance, WORD& a, WORD& b);

// The community that the store has for the address; for the default router, failing that, the
// setting DefaultRouterCommunity. Empty if there is none.
std::string vGetReadCommunity(DeviceConnection connection, const NETADDRESS& address,
                              bool isDefaultRouter);

// 0 when the store holds the community, else -1.
int iStoreReadCommunity(DeviceConnection connection, const NETADDRESS& address,
                        std::string_view community);

// False unless both are IP addresses and the mask is not empty.
bool bGetNetworkAddr(const NETADDRESS& address, const NETADDRESS& mask, NETADDRESS& network);
bool bAddrOnSubnet(const NETADDRESS& subnet, const NETADDRESS& mask, const NETADDRESS& address);

// Twelve upper-case hexadecimal digits.
std::string vMacToText(const MacAddress& mac);

}  // namespace marquent
