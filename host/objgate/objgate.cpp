/*
 * Turns MIB groups and lists of object names into tracked global blocks, and looks up names and
 * descriptions by database id. A list of names is first made into a nameless group, so both routes
 * end in MakeObjectData, which fills one record per member. A group asked for by name is first
 * chosen by how its conditions match a device. Definitions are read through Current() rather than
 * kept here, so a caller that needs the same ones across several calls holds a session open.
 */
#include "host/objgate/objgate.h"

#include <algorithm>
#include <set>

#include "host/objgate/profiles.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

struct FieldLayout {
    FieldType type;
    size_t width;
};

// Counted kinds need a CountedField and room for the longest value behind it, so their width
// follows type.highest. The others have one size whatever their limits.
FieldLayout LayoutOf(const MibType& type) {
    const auto longest = static_cast<size_t>(type.highest);
    switch (type.syntax) {
    case MibSyntax::Integer:
        return {FieldType::Integer, sizeof(LONG)};
    case MibSyntax::Enumeration:
        return {FieldType::Enumeration, sizeof(LONG)};
    case MibSyntax::Counter:
        return {FieldType::Counter, sizeof(DWORD)};
    case MibSyntax::Gauge:
        return {FieldType::Gauge, sizeof(DWORD)};
    case MibSyntax::TimeTicks:
        return {FieldType::TimeTicks, sizeof(DWORD)};
    case MibSyntax::IpAddress:
        return {FieldType::Address, sizeof(NETADDRESS)};
    // A highest of 40 gives 256 bytes after the CountedField, and a highest of 1000 gives 1001.
    case MibSyntax::Text:
        // Agents often exceed the length that their MIB gives, and one such text would end a walk.
        return {FieldType::CountedText, sizeof(CountedField) + std::max<size_t>(longest, 255) + 1};
    case MibSyntax::Octets:
    case MibSyntax::PhysAddress:
        return {FieldType::CountedOctets, sizeof(CountedField) + longest};
    // With a highest of 128 this reserves 130 DWORDs, or 520 bytes, after the CountedField.
    case MibSyntax::ObjectId:
        // The translator wants room for two sub-identifiers more than it stores.
        return {FieldType::CountedLongOid, sizeof(CountedField) + (longest + 2) * sizeof(DWORD)};
    }
    // The switch has no default, so a compiler that warns of unhandled enumerators points here
    // when a syntax is added.
    return {};
}

int FillRecord(const MibGroupMember& member, MibObjectRecord& record) {
    const MibObject* object = Catalogue::Current().FindObject(member.object);
    if (!object)
        return kMibUnknownObject;
    // "*" and no instance are stored alike, as an empty text. One that does not fit is refused,
    // since a shortened index would name another row.
    if (!CopyText(record.instance, member.instance == "*" ? "" : member.instance))
        return kMibBadInstance;
    if (!CopyText(record.excludedChoices, member.excludedChoices))
        return kMibTooLarge;
    // The label is for display, so unlike the instance it may be cut without failing the record.
    CopyText(record.label, member.label);
    CopyText(record.name, object->name);
    const FieldLayout layout = LayoutOf(object->type);
    record.valueType = static_cast<uint8_t>(layout.type);
    record.length = static_cast<uint16_t>(layout.width);
    record.access = object->access;
    record.syntax = object->type.syntax;
    return kMibOk;
}

// The handle is cleared first and set last, so a failure at any step leaves 0 and the half-filled
// block goes with its owner.
int MakeObjectData(const MibGroup& group, HGLOBAL& objectData) {
    objectData = {};
    const size_t count = group.members.size();
    if (count == 0)
        return kMibUnknownObject;
    if (count > UINT16_MAX)
        return kMibTooLarge;
    // Three members take 48 + 3 * 305 = 963 bytes. The lock is declared after the block, so on an
    // early return it ends before the block is freed.
    OwnedBlock block(
        hTrackAlloc(kSharedBlock, sizeof(MibObjectDataHeader) + count * sizeof(MibObjectRecord)));
    const LockedBlock lock = block.Lock();
    if (!lock)
        return kMibNoMemory;

    auto& header = *lock.As<MibObjectDataHeader>();
    CopyText(header.group, group.name);
    header.count = static_cast<uint16_t>(count);
    header.flags =
        (group.readOnly ? kMibGroupReadOnly : 0) | (group.setAsWhole ? kMibGroupSetAsWhole : 0);
    // The view takes its length from header.count, so the count has to be written before this
    // line.
    const std::span<MibObjectRecord> records = MibObjectList(lock.Data()).Records();
    for (size_t i = 0; i < count; ++i) {
        if (const int result = FillRecord(group.members[i], records[i]))
            return result;
    }
    objectData = block.Release();
    return kMibOk;
}

// A condition left empty or 0 suits any device. The agent is compared by name alone, so each of
// its versions suits; a device whose agent has no profile suits just the groups that name no
// agent.
bool Suits(const MibGroup& group, const AGENTDESC& device) {
    const AgentProfile* profile = Profiles::Current().FindAgent(device.ulAgentDBID);
    return (group.vendor.empty() || DatabaseIdOf(group.vendor) == device.ulVendorID) &&
           (group.agent.empty() || (profile && profile->agent == group.agent)) &&
           (group.deviceType == 0 || group.deviceType == device.wDeviceType);
}

int ConditionCount(const MibGroup& group) {
    return !group.vendor.empty() + !group.agent.empty() + (group.deviceType != 0);
}

const MibGroup* FindGroup(std::string_view name, const AGENTDESC* device) {
    // With no device to go by, the most general group is the best guess.
    const auto rank = [&](const MibGroup& group) {
        return device ? ConditionCount(group) : -ConditionCount(group);
    };
    const MibGroup* best = nullptr;
    for (const MibGroup& group : Catalogue::Current().Groups()) {
        // On equal rank the later group wins. For a device of agent MODEL, a group with
        // agent=MODEL ranks 1 and beats a plain one at 0; without a device the ranks are -1 and 0,
        // and the plain one wins.
        if (group.name == name && (!device || Suits(group, *device)) &&
            (!best || rank(group) >= rank(*best)))
            best = &group;
    }
    return best;
}

}  // namespace

std::vector<std::string> MibObjectRecord::OfferedChoices() const {
    std::vector<std::string> offered;
    const MibObject* object = Definition();
    if (!object)
        return offered;
    // Choices keep the catalogue's order, and an excluded name that is no choice has no effect. An
    // object without choices gives an empty list.
    const std::vector<std::string> excluded = SplitList(TextOf(excludedChoices));
    for (const MibChoice& choice : object->type.choices) {
        if (std::ranges::find(excluded, choice.name) == excluded.end())
            offered.push_back(choice.name);
    }
    return offered;
}

MibObjectList::MibObjectList(Bytes bytes) {
    // Without a header both members keep their defaults, so a caller may loop over Records()
    // without a check.
    if (const auto* header = ViewAs<MibObjectDataHeader>(bytes)) {
        m_flags = header->flags;
        m_records = ViewArray<MibObjectRecord>(bytes, sizeof *header, header->count);
    }
}

int iGetMIBObjectsDataByName(std::string_view names, HGLOBAL& objectData) {
    return iGetMIBObjectsDataByNameEx(names, {}, objectData);
}

int iGetMIBObjectsDataByNameEx(std::string_view names, std::string_view instances,
                               HGLOBAL& objectData) {
    // Instances are paired with names by position, so this text is not trimmed as a whole: a blank
    // first line stands for the first name's empty instance. Lines beyond the last name are
    // ignored.
    const std::vector<std::string_view> ownInstances = Split(instances, '\n');
    MibGroup list;
    // Trimming drops a newline at either end, but a blank line in the middle stays as an empty
    // name and fails the list.
    for (const std::string_view line : Split(Trim(names), '\n')) {
        const size_t at = list.members.size();
        const std::string name(Trim(line));
        const std::string instance(at < ownInstances.size() ? Trim(ownInstances[at]) : "");
        list.members.push_back({.object = name, .instance = instance, .label = name});
    }
    return MakeObjectData(list, objectData);
}

int iGetMIBGroupData(std::string_view group, const AGENTDESC* device, HGLOBAL& objectData) {
    // Cleared here as well, because an unknown group returns without reaching MakeObjectData.
    objectData = {};
    const MibGroup* found = FindGroup(group, device);
    return found ? MakeObjectData(*found, objectData) : kMibUnknownGroup;
}

const MibGroup* lpFindMIBGroup(std::string_view group) {
    return FindGroup(group, nullptr);
}

int iGetMIBGroupNames(const AGENTDESC& device, std::vector<std::string>& names) {
    // Groups may share a name under different conditions; the set lists such a name once and sorts
    // the result.
    std::set<std::string> suited;
    for (const MibGroup& group : Catalogue::Current().Groups()) {
        if (Suits(group, device))
            suited.insert(group.name);
    }
    names.assign(suited.begin(), suited.end());
    return names.empty() ? kMibUnknownGroup : kMibOk;
}

void vFreeMIBObjectData(HGLOBAL objectData) {
    vTrackFree(objectData);
}

HGLOBAL hCopyMIBTemplate(HGLOBAL serviceTemplate) {
    const LockedBlock original(serviceTemplate);
    return OwnedBlock::CopyOf(original.Data(), kSharedBlock).Release();
}

void vGetVendorName(uint32_t vendorId, std::span<char> name) {
    CopyText(name, Profiles::Current().VendorName(vendorId));
}

void vGetDeviceName(uint32_t deviceId, std::span<char> name) {
    CopyText(name, Profiles::Current().DeviceName(deviceId));
}

uint32_t dwGetDeviceDBID(uint16_t deviceType) {
    const std::string name = Profiles::Current().DeviceTypeName(deviceType);
    // The test is needed because DatabaseIdOf gives an empty name an id other than 0 too.
    return name.empty() ? 0 : DatabaseIdOf(name);
}

int iGetAgentProfile(uint32_t agentId, AGENTINFO& info) {
    info = {};
    const AgentProfile* profile = Profiles::Current().FindAgent(agentId);
    if (!profile)
        return kMibUnknownAgent;
    info.ulAgentDBID = agentId;
    CopyText(info.szAgent, profile->agent);
    CopyText(info.szVersion, profile->version);
    return kMibOk;
}

int iGetAgentDesc(uint32_t agentId, AGENTDESC& description) {
    description = {};
    const AgentProfile* profile = Profiles::Current().FindAgent(agentId);
    if (!profile)
        return kMibUnknownAgent;
    // The device type set here means that groups made for a port or a ring do not suit this
    // description as it stands.
    description = {.ulVendorID = profile->VendorId(),
                   .ulDeviceDBID = profile->DeviceId(),
                   .ulAgentDBID = agentId,
                   .wDeviceType = kDeviceTypeDevice};
    return kMibOk;
}

}  // namespace marquent
