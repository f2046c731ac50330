/*
 * Reads one INI file into a Settings object and then answers questions about chassis types from
 * it. Read finds the platform directory, takes the numbers and strings from tarsik.ini, and
 * appends the configured pairs to the built-in switch table. KindOfChassis searches that table
 * from the front, while bIsHubChassis uses the fixed lists below.
 */
#include "hubscan/settings.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent::hubscan {
namespace {

constexpr size_t kMaxDirectory = 255;
constexpr char kUsualCommunity[] = "tavorn";
constexpr BYTE kHubChassis[] = {1, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 18, 20, 21};
constexpr BYTE kBrioBoxes[] = {2, 3};

bool Contains(std::span<const BYTE> types, BYTE type) {
    return std::ranges::find(types, type) != types.end();
}

}  // namespace

std::optional<Settings> Settings::Read(HINSTANCE instance) {
    char directory[kMaxDirectory] = {};
    if (!bGetPlatformDir(instance, directory))
        return std::nullopt;
    const std::string file = std::string(TextOf(directory)) + "tarsik.ini";
    const auto number = [&](std::string_view key) {
        return GetPrivateProfileInt("HUBSCAN", key, 0, file);
    };

    Settings settings;
    // Only the presence of a value counts here, so "0" also turns the debug lines on. The trace
    // bits come from the HUBSCAN section instead and can stay 0.
    settings.debugLines = !GetPrivateProfileString("Topology", "TraceLevel", "", file).empty();
    settings.m_switchesInBrioBox = number("RecognizeSwitchesInBrioBox") != 0;
    settings.traceBits = static_cast<WORD>(number("TraceLevel"));
    settings.filterOtherSubnets = number("FilterOtherSubNets") != 0;
    settings.defaultCommunity =
        GetPrivateProfileString(kHostSection, "DefaultReadCommunity", kUsualCommunity, file);
    settings.AddChassisSwitches(GetPrivateProfileString("Chassis Types", "Switches", "", file));
    return settings;
}

// A count, and then that many pairs: "2, 40:2, 41:3".
void Settings::AddChassisSwitches(std::string_view setting) {
    // For "2, 40:2, 41:3", i is 1 and then 3, which adds 40 as Talus and 41 as Zephyr. The loop
    // ends when the count is used up or no whole pair is left. Numbers are cut to a byte, so 296
    // would become 40.
    const std::vector<std::string> words = SplitList(setting, ",: ");
    const auto byteAt = [&](size_t i) { return static_cast<BYTE>(LeadingInteger(words[i])); };
    int left = words.empty() ? 0 : LeadingInteger(words.front());
    for (size_t i = 1; left > 0 && i + 1 < words.size(); i += 2, --left)
        m_switches.push_back({byteAt(i), static_cast<SwitchKind>(byteAt(i + 1))});
}

SwitchKind Settings::KindOfChassis(BYTE chassisType) const {
    const auto found = std::ranges::find(m_switches, chassisType, &ChassisSwitch::chassisType);
    return found != m_switches.end() ? found->kind : SwitchKind::None;
}

bool Settings::bIsHubChassis(BYTE chassisType) const {
    return Contains(kHubChassis, chassisType) ||
           (!m_switchesInBrioBox && Contains(kBrioBoxes, chassisType));
}

}  // namespace marquent::hubscan
