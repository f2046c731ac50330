// The MIB object library: objects and groups by name, and the names of vendors, devices and agents.
//
// Object names are unique across all makers, so no lookup needs a context or an agent's id. A
// function that makes object data sets `objectData` to 0 when it fails; else the caller owns it.
#pragma once

#include "host/objgate/instance.h"
#include "host/objgate/object_data.h"

namespace marquent {

constexpr uint16_t kMediaEthernet = 2;
constexpr uint16_t kMediaTokenRing = 3;
// The device type of an agent as a whole, rather than of a port, a ring or the like on it.
constexpr uint16_t kDeviceTypeDevice = 3;

struct [[gnu::packed]] AGENTDESC {
    uint32_t ulVendorID = 0;
    uint32_t ulDeviceDBID = 0;
    uint32_t ulAgentDBID = 0;
    uint16_t wMediaType = 0;
    uint16_t wReserved = 0;
    uint16_t wDeviceType = 0;
};
static_assert(sizeof(AGENTDESC) == 18);

struct [[gnu::packed]] AGENTINFO {
    uint32_t ulAgentDBID = 0;
    char szAgent[80] = {};
    char szVersion[34] = {};
};
static_assert(sizeof(AGENTINFO) == 118);

// While any context or session is open the catalogue and the profiles stay as they are; opening the
// first takes in files that have changed. Both give 0 if there is no catalogue.
uint32_t hCreateMIBContext();
void vDestroyMIBContext(uint32_t context);
int32_t hOpenMIBSession();
void vCloseMIBSession(int32_t session);

// A session for a scope.
class MibSession {
public:
    MibSession() = default;
    MibSession(const MibSession&) = delete;
    MibSession& operator=(const MibSession&) = delete;
    ~MibSession() { vCloseMIBSession(m_session); }

    explicit operator bool() const { return m_session > 0; }

private:
    int32_t m_session = hOpenMIBSession();
};

// `names` are separated by '\n'. Fails if there is none or one is unknown.
int iGetMIBObjectsDataByName(std::string_view names, HGLOBAL& objectData);

// `instances` has a line for each name, or is empty. "*" leaves the instance to the request's
// descriptor. Any other line is the object's own: numbers separated by dots, among which a "*" is
// that part of the index as the descriptor gives it. Walks take no notice of these.
int iGetMIBObjectsDataByNameEx(std::string_view names, std::string_view instances,
                               HGLOBAL& objectData);

// The group of this name that suits `device` best; without a device, any group of the name.
int iGetMIBGroupData(std::string_view group, const AGENTDESC* device, HGLOBAL& objectData);
const MibGroup* lpFindMIBGroup(std::string_view group);
// The groups that suit `device`, sorted. Fails if there is none.
int iGetMIBGroupNames(const AGENTDESC& device, std::vector<std::string>& names);

// Does nothing for 0.
void vFreeMIBObjectData(HGLOBAL objectData);

// A copy of a template of objhelp, with the object data that it carries; 0 on failure.
HGLOBAL hCopyMIBTemplate(HGLOBAL serviceTemplate);

// The text is cut to fit, and empty for an unknown id.
void vGetVendorName(uint32_t vendorId, std::span<char> name);
void vGetDeviceName(uint32_t deviceId, std::span<char> name);
// 0 for an unknown type.
uint32_t dwGetDeviceDBID(uint16_t deviceType);

// Both leave their output cleared for an unknown agent.
int iGetAgentProfile(uint32_t agentId, AGENTINFO& info);
int iGetAgentDesc(uint32_t agentId, AGENTDESC& description);

}  // namespace marquent
