#include "popups/frame/definition.h"

#include <algorithm>

#include "host/popbroker/popup_protocol.h"
#include "platform/system/text.h"
#include "popups/frame/popup_text.h"
#include "popups/frame/popup_trace.h"

namespace marquent {
namespace {

constexpr CSize kDefaultWindowSize{420, 240};

const char* MediumOf(const AGENTDESC& description) {
    if (description.wMediaType == kMediaEthernet)
        return ":Ethernet";
    return description.wMediaType == kMediaTokenRing ? ":TokenRing" : ":*";
}

std::vector<std::string> FormulaMapKeys(const POPBROKER& descriptor, bool orAnyDevice) {
    AGENTINFO info;
    iGetAgentProfile(descriptor.stDesc.ulAgentDBID, info);
    const char* agent = info.szAgent;
    const std::string device = DeviceNames::Of(descriptor.stDesc).device;
    const std::string exact =
        Format("%s:%s:%s", agent, info.szVersion, device.c_str()) + MediumOf(descriptor.stDesc);

    std::vector<std::string> keys;
    if (descriptor.byAnalyzer && exact.find("GENERIC:Probe:Analyzer") != std::string::npos)
        keys.push_back(exact + Format(":%d", descriptor.byAnalyzer));
    keys.push_back(exact);
    keys.push_back(Format("%s:%s:%s:*", agent, info.szVersion, device.c_str()));
    keys.push_back(Format("%s:*:%s:*", agent, device.c_str()));
    if (orAnyDevice)
        keys.push_back(Format("%s:*:*:*", agent));
    // Every agent has MIB-II, so a definition may name all of them at once.
    keys.emplace_back("*:*:*:*");
    return keys;
}

bool MakeInstance(HGLOBAL objectData, const MibInstance& row, bool isWalk, OwnedBlock& instance) {
    HGLOBAL handle{};
    const int error = isWalk ? iFormatMIBInstHandle(objectData, row, handle)
                             : iFormatMIBInstHandleEx(objectData, row, handle);
    instance.Reset(handle);
    if (error)
        TraceFailedCall(isWalk ? "iFormatMIBInstHandle()" : "iFormatMIBInstHandleEx()", error);
    return !error;
}

}  // namespace

PopupDefinition::PopupDefinition(const POPBROKER& descriptor)
    : m_path(PlatformFile(TextOf(descriptor.szINI))), m_file(LoadProfile(m_path)) {}

std::optional<std::string> PopupDefinition::Text(std::string_view section,
                                                 std::string_view key) const {
    const std::string_view value = m_file->Find(section, key).value_or("");
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

int PopupDefinition::Number(std::string_view section, std::string_view key, int fallback) const {
    const std::optional<std::string> value = Text(section, key);
    return value ? LeadingInteger(*value) : fallback;
}

bool PopupDefinition::IsYes(std::string_view section, std::string_view key) const {
    return ToLower(Text(section, key).value_or("")).starts_with('y');
}

CSize PopupDefinition::WindowSize() const {
    return {Number("General", "InitWindowWidth", kDefaultWindowSize.cx),
            Number("General", "InitWindowHeight", kDefaultWindowSize.cy)};
}

std::optional<std::string> PopupDefinition::FindSection(const POPBROKER& descriptor,
                                                        bool orAnyDevice) const {
    const std::vector<std::string> keys = FormulaMapKeys(descriptor, orAnyDevice);
    const auto found = std::ranges::find_if(
        keys, [&](const std::string& key) { return Text("Formula Map", key).has_value(); });
    const std::string& key = found != keys.end() ? *found : keys.front();
    TraceFormulaMapKey(key, m_path);
    return Text("Formula Map", key);
}

void ObjectNames::Add(std::string_view entry) {
    const size_t at = entry.find('@');
    if (at == std::string_view::npos) {
        m_names.emplace_back(entry);
        m_instances.emplace_back("*");
        return;
    }
    m_names.emplace_back(entry.substr(0, std::min(at, entry.find(' ', 1))));
    m_instances.emplace_back(Trim(entry.substr(at + 1)));
    m_hasInstances = true;
}

OwnedBlock ObjectNames::LookUp() const {
    const std::string names = Join(m_names, "\n");
    HGLOBAL objectData{};
    iGetMIBObjectsDataByNameEx(names, m_hasInstances ? Join(m_instances, "\n") : "", objectData);
    if (!objectData)
        TraceUnknownObjects(names);
    return OwnedBlock(objectData);
}

int BuildPollRequest(OwnedBlock objectData, const POPBROKER& descriptor, OwnedRequest& request,
                     const MibInstance* walkTo) {
    OwnedBlock lower;
    OwnedBlock upper;
    if (!MakeInstance(objectData.Handle(), descriptor.stInst, walkTo != nullptr, lower) ||
        (walkTo && !MakeInstance(objectData.Handle(), *walkTo, true, upper)))
        return POPERR_INSTANCE;

    int error = kMibOk;
    OwnedBlock serviceTemplate(hFormatMIBServiceTemplate(
        error, objectData.Handle(), walkTo ? RequestKind::RangeWalk : RequestKind::Get));
    if (!serviceTemplate) {
        TraceFailedCall("hFormatMIBServiceTemplate()", error);
        return POPERR_MIB;
    }
    OwnedRequest block(
        hFormatMIBSvcHandle(error, objectData.Handle(), serviceTemplate.Handle(), lower.Handle(),
                            {descriptor.stAddr, TextOf(descriptor.szRComm), descriptor.wTimeOut}));
    if (!block) {
        TraceFailedCall("hFormatMIBSvcHandle()", error);
        return POPERR_MIB;
    }
    // Both have passed to the block.
    static_cast<void>(objectData.Release());
    static_cast<void>(serviceTemplate.Release());
    if (walkTo && iSetMIBSvcRange(block.Handle(), upper.Handle(), lower.Handle()) != kMibOk)
        return POPERR_MIB;
    request = std::move(block);
    return 0;
}

BYTE ApplyDisplayType(MibObjectRecord& object) {
    const std::string entry =
        GetPrivateProfileString("Display Datatype", TextOf(object.name), "", kPopupProfile);
    if (entry.empty())
        return object.valueType;
    if (const size_t comma = entry.find(','); comma != std::string::npos)
        CopyText(object.format, std::string_view(entry).substr(comma + 1));
    return static_cast<BYTE>(LeadingInteger(entry));
}

}  // namespace marquent
