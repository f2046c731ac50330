/*
 * Reads agent profiles and device type names from definition files, then answers which profile
 * fits an agent and which name belongs to an id. The constructor splits the files into definitions
 * and hands each head line to Read, so one bad line is noted and the rest still load. Ids are not
 * stored but hashed from the names at each lookup, which is a linear search.
 */
#include "host/objgate/profiles.h"

#include <algorithm>

namespace marquent {
namespace {

// Options are taken out first, which leaves the name and the version as plain words and lets
// ExpectEnd refuse whatever remains. Without an oid the prefix stays empty and fits any
// identifier.
AgentProfile ReadAgent(DefinitionLine& line, const Catalogue& catalogue) {
    AgentProfile profile;
    profile.vendor = line.TakeRequiredOption("vendor");
    profile.device = line.TakeRequiredOption("device");
    profile.descriptionPart = line.TakeOption("descr").value_or("");
    if (const std::optional<std::string> text = line.TakeOption("oid")) {
        const std::optional<snmp::Oid> oid = catalogue.ResolveOid(*text);
        if (!oid)
            throw DefinitionError("'" + *text + "' is not an identifier");
        profile.objectIdPrefix = *oid;
    }
    profile.agent = line.Take("the agent's name");
    profile.version = line.Take("the version");
    line.ExpectEnd();
    return profile;
}

// Pairs compare their first part first, so a prefix of 9 numbers beats one of 8 however long the
// description of the other is.
std::pair<size_t, size_t> Specificity(const AgentProfile& profile) {
    return {profile.objectIdPrefix.size(), profile.descriptionPart.size()};
}

}  // namespace

uint32_t DatabaseIdOf(std::string_view name) {
    // FNV-1a, kept positive for those who print an id as a signed number.
    uint32_t hash = 2166136261U;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the id between platforms.
    for (const char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619U;
    // The remainder is 0 to 2147483646, so the id is 1 to 2147483647. An empty name gives
    // 2166136261 % 2147483647 + 1 = 18652615.
    return hash % INT32_MAX + 1;
}

Profiles::Profiles(std::span<const DefinitionFile> files, const Catalogue& catalogue) {
    for (Definition& definition : SplitDefinitions(files, m_problems)) {
        m_problems.Check(definition.head, [&] { Read(definition.head, catalogue); });
        // Definitions here have no members, so an indented line is taken for a continuation whose
        // backslash is missing.
        for (const DefinitionLine& line : definition.members)
            m_problems.Add(line.Place(), "the line above does not end in \\");
    }
}

void Profiles::Read(DefinitionLine& line, const Catalogue& catalogue) {
    const std::string keyword = line.Take("the keyword");
    if (keyword == "devicetype") {
        const uint16_t type = RequireWord(line.Take("the number"));
        m_deviceTypes[type] = line.Take("the name");
        return;
    }
    if (keyword != "agent")
        throw DefinitionError("unknown '" + keyword + "'");

    // The line is read in full before anything is erased, so a faulty one does not remove the
    // profile it was to replace.
    AgentProfile profile = ReadAgent(line, catalogue);
    std::erase_if(m_agents, [&](const AgentProfile& other) {
        return other.objectIdPrefix == profile.objectIdPrefix &&
               other.descriptionPart == profile.descriptionPart;
    });
    m_agents.push_back(std::move(profile));
}

const AgentProfile* Profiles::Match(const snmp::Oid& sysObjectId, std::string_view sysDescr) const {
    const AgentProfile* best = nullptr;
    for (const AgentProfile& profile : m_agents) {
        const bool fits = sysObjectId.StartsWith(profile.objectIdPrefix) &&
                          sysDescr.find(profile.descriptionPart) != std::string_view::npos;
        // Equal rank needs the same prefix and two different descriptions of one length; the later
        // profile then wins.
        if (fits && (!best || Specificity(profile) >= Specificity(*best)))
            best = &profile;
    }
    return best;
}

const AgentProfile* Profiles::FindAgent(uint32_t agentId) const {
    const auto found = std::ranges::find(m_agents, agentId, &AgentProfile::AgentId);
    return found == m_agents.end() ? nullptr : &*found;
}

std::string Profiles::VendorName(uint32_t vendorId) const {
    const auto found = std::ranges::find(m_agents, vendorId, &AgentProfile::VendorId);
    return found == m_agents.end() ? "" : found->vendor;
}

std::string Profiles::DeviceName(uint32_t deviceId) const {
    // Device types come first because dwGetDeviceDBID makes ids from their names, which need not
    // occur in any profile.
    for (const auto& [type, name] : m_deviceTypes) {
        if (DatabaseIdOf(name) == deviceId)
            return name;
    }
    const auto found = std::ranges::find(m_agents, deviceId, &AgentProfile::DeviceId);
    return found == m_agents.end() ? "" : found->device;
}

std::string Profiles::DeviceTypeName(uint16_t deviceType) const {
    const auto found = m_deviceTypes.find(deviceType);
    return found == m_deviceTypes.end() ? "" : found->second;
}

}  // namespace marquent
