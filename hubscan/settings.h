// What TARSIK.INI says to hubscan, and the chassis types that tell a hub from a switch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/types.h"

namespace marquent::hubscan {

// The chassis table and whatunit may give other numbers; those are switches that are not walked.
enum class SwitchKind { None = 0, Opaque = 1, Talus = 2, Zephyr = 3, Vandrel = 4, SwitchNode = 5 };

class Settings {
public:
    // Nothing if there is no platform directory.
    static std::optional<Settings> Read(HINSTANCE instance);

    // The kind of switch that a chassis type is known to be, or is configured to be.
    SwitchKind KindOfChassis(BYTE chassisType) const;
    bool bIsHubChassis(BYTE chassisType) const;
    // Only the device itself can tell what it is.
    bool IsOpenChassis(BYTE chassisType) const {
        return KindOfChassis(chassisType) == SwitchKind::None && !bIsHubChassis(chassisType);
    }

    WORD traceBits = 0;
    bool debugLines = false;
    bool filterOtherSubnets = false;
    // For a device that DEVICES.INI gives none.
    std::string defaultCommunity;

private:
    struct ChassisSwitch {
        BYTE chassisType;
        SwitchKind kind;
    };

    void AddChassisSwitches(std::string_view setting);

    bool m_switchesInBrioBox = false;
    // The first entry for a type holds, so no setting changes these.
    std::vector<ChassisSwitch> m_switches = {{16, SwitchKind::Opaque},
                                             {22, SwitchKind::Zephyr},
                                             {29, SwitchKind::Talus},
                                             {35, SwitchKind::Vandrel}};
};

}  // namespace marquent::hubscan
