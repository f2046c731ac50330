// What is known of kinds of agent: the contents of the profiles/*.profile files.
// docs/catalogue.md describes them.
#pragma once

#include <map>

#include "host/objgate/catalogue.h"

namespace marquent {

// The database id of a vendor, a device or an agent. It is worked out from the name, so it is the
// same in every run and files that know nothing of each other need not agree on numbers. Never 0.
uint32_t DatabaseIdOf(std::string_view name);

struct AgentProfile {
    std::string agent;
    std::string version;
    std::string vendor;
    std::string device;
    // What the agent must say of itself; either may be empty.
    snmp::Oid objectIdPrefix;
    std::string descriptionPart;

    uint32_t VendorId() const { return DatabaseIdOf(vendor); }
    uint32_t DeviceId() const { return DatabaseIdOf(device); }
    uint32_t AgentId() const { return DatabaseIdOf(agent + ":" + version); }
};

class Profiles {
public:
    // A later profile replaces an earlier one with the same conditions. What cannot be understood
    // is left out and noted in Problems().
    Profiles(std::span<const DefinitionFile> files, const Catalogue& catalogue);

    // The shipped profiles and the platform directory's; see Catalogue::Current.
    static const Profiles& Current();

    // Of the profiles that fit, the one with the longest identifier, then the longest description.
    const AgentProfile* Match(const snmp::Oid& sysObjectId, std::string_view sysDescr) const;

    // Null or empty for an id that is not known.
    const AgentProfile* FindAgent(uint32_t agentId) const;
    std::string VendorName(uint32_t vendorId) const;
    std::string DeviceName(uint32_t deviceId) const;
    std::string DeviceTypeName(uint16_t deviceType) const;

    const DefinitionProblems& Problems() const { return m_problems; }

private:
    void Read(DefinitionLine& line, const Catalogue& catalogue);

    std::vector<AgentProfile> m_agents;
    std::map<uint16_t, std::string> m_deviceTypes;
    DefinitionProblems m_problems;
};

}  // namespace marquent
