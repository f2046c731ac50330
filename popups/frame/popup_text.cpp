#include "popups/frame/popup_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "host/popbroker/popup_protocol.h"
#include "platform/system/clock.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr WORD kFirstStatusString = 100;
const StringTable kStatusStrings{
    {kFirstStatusString + POLLST_TIMEOUT, "Time out"},
    {kFirstStatusString + POLLST_BADOBJECTS, "Invalid objects"},
    {kFirstStatusString + POLLST_TRANSFAILED, "Trans. failed"},
    {kFirstStatusString + POLLST_MIBSERVER, "MIB server error"},
    {kFirstStatusString + POLLST_BADINDEX, "Bad index"},
    {kFirstStatusString + POLLST_BADPARSING, "Bad parsing"},
};

constexpr std::pair<WORD, const char*> kPlainCaptions[] = {
    {kDeviceTypeBridge, "Bridge"},
    {kDeviceTypeRing, "Ring"},
    {kDeviceTypeNmm, "NMM"},
    {kDeviceTypeSegment, "Segment"},
    {kDeviceTypeDce, "DCE"},
    {kDeviceTypeCluster, "Cluster"},
    {kDeviceTypeSuperModule, "Super Module"},
    {kDeviceTypeSwitch, "Switch"},
    {kDeviceTypeDomain, "Domain"},
};

std::string NumberText(double value, int decimals, bool keepZeros) {
    const double size = std::isfinite(value) ? std::abs(value) : 0;
    const double whole = std::trunc(size);
    const auto fraction = static_cast<long>((size - whole) * std::pow(10, decimals));
    std::string text = Format("%s%.0f", value < 0 && (whole > 0 || fraction > 0) ? "-" : "", whole);
    if (fraction > 0 || keepZeros)
        text += Format(".%0*ld", decimals, fraction);
    return text;
}

}  // namespace

std::string vFormatValue(double value, int decimals) {
    return NumberText(value, decimals, false);
}

std::string FixedNumberText(double value) {
    return NumberText(value, 3, true);
}

std::string DateText(std::time_t time) {
    const std::tm local = LocalTime(time);
    return Format("%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
}

std::string ClockText(std::time_t time) {
    const std::tm local = LocalTime(time);
    return Format("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
}

std::string PollStatusText(WORD status) {
    std::string text = LoadString(kFirstStatusString + LOBYTE(status));
    if (!text.empty() && HIBYTE(status))
        text += Format(" (%d)", HIBYTE(status));
    return text;
}

std::string JoinTitles(std::string_view first, std::string_view second) {
    return Format("%s - %s", std::string(first).c_str(), std::string(second).c_str());
}

std::string CellText(std::string_view text) {
    std::string cell(text);
    std::ranges::replace_if(
        cell, [](BYTE character) { return character < ' '; }, ' ');
    return cell;
}

DeviceNames DeviceNames::Of(const AGENTDESC& description) {
    char vendor[80] = {};
    char device[40] = {};
    vGetVendorName(description.ulVendorID, vendor);
    vGetDeviceName(description.ulDeviceDBID, device);
    return {vendor, device};
}

std::string vGetInstanceCaption(const POPBROKER& descriptor, const DeviceNames& names) {
    if (descriptor.szHeader[0])
        return std::string(TextOf(descriptor.szHeader));
    const MibInstance& instance = descriptor.stInst;
    const WORD type = descriptor.stDesc.wDeviceType;
    if (type == kDeviceTypePort)
        return Format("%s Hub Slot %d Port %d", names.vendor.c_str(), instance.bySlot,
                      instance.byPort);
    if (type == kDeviceTypeSlot)
        return Format("%s Hub Slot %d", names.vendor.c_str(), instance.bySlot);
    if (type == kDeviceTypeNode)
        return "Node " + ToUpper(HexText(instance.abyMacAddr.bytes));
    for (const auto& [plainType, caption] : kPlainCaptions) {
        if (plainType == type)
            return caption;
    }
    return Format("%s %s", names.vendor.c_str(), names.device.c_str());
}

}  // namespace marquent
