#include "routescan/input.h"

#include <algorithm>

#include "host/seekkit/seekkit.h"
#include "platform/system/profile.h"
#include "routescan/notices.h"
#include "translator/translator.h"

namespace marquent::routescan {

bool DiscoveryInput::PassesMacFilter(const MacAddress& mac) const {
    const std::string text = vMacToText(mac);
    return macPrefixes.empty() || std::ranges::any_of(macPrefixes, [&](const std::string& prefix) {
               return !prefix.empty() && text.starts_with(prefix);
           });
}

bool ReadInput(const std::string& path, HWND boxOwner, DiscoveryInput& input) {
    // Users know the platform directory by its real name.
    const std::string shownPath = PlatformDirectory() / path.substr(kPlatformDrive.size());
    if (!ReadFile(path))
        return ShowError(Text(IDS_NO_INPUT_FILE, shownPath), boxOwner);
    const auto accept = [&](AddressList list) {
        for (const std::string& item : list.rejected)
            ShowError(Text(IDS_BAD_ADDRESS, item, shownPath), boxOwner);
        return std::move(list.addresses);
    };

    input.topology = GetPrivateProfileInt(Text(IDS_INPUT_SECTION), Text(IDS_KEY_TOPOLOGY), 0, path);
    iXltrGetStackInfo(kThisModule, kStackDefaultRouter, BytesOf(input.defaultRouter));
    input.routers = accept(vReadRouterList(path));
    input.arpRouters = accept(vReadArpRouterList(path));
    input.subnets = accept(vReadSubnetList(path));
    if (!bReadStringList(path, Text(IDS_KEY_MAC_PREFIXES), input.macPrefixes)) {
        if (const std::string shared = vAskInputFileName(); !shared.empty())
            bReadStringList(shared, Text(IDS_KEY_MAC_PREFIXES), input.macPrefixes);
    }
    return true;
}

}  // namespace marquent::routescan
