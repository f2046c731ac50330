#include "swpoll/definitions.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "swpoll/notices.h"

namespace marquent::swpoll {
namespace {

constexpr int kMaxObjects = 80;
constexpr size_t kMaxAgentName = 30;
constexpr size_t kMaxVersion = 15;
// The one integer field of 32 bits that a read keeps; the rest have 16.
constexpr std::string_view kLongField = "NextIndex";

bool Matches(std::string_view pattern, std::string_view name) {
    return pattern.starts_with('*') || EqualsIgnoreCase(pattern, name);
}

// The first key that fits wins.
std::string FindDefinitionSection(const AGENTINFO& agent, std::string_view section) {
    for (const std::string& key : GetPrivateProfileKeys(section, vIniFilePath())) {
        const std::vector<std::string> parts = SplitList(key, ":=");
        if (parts.size() == 2 &&
            Matches(parts[0], TextOf(agent.szAgent).substr(0, kMaxAgentName)) &&
            Matches(parts[1], TextOf(agent.szVersion).substr(0, kMaxVersion)))
            return bReadIniValue(section, key);
    }
    return {};
}

}  // namespace

std::string vIniFilePath() {
    char directory[32];
    return std::string(bGetPlatformDir(kThisModule, directory) ? directory : "") +
           LoadString(IDS_SETTINGS_FILE);
}

std::string bReadIniValue(std::string_view section, std::string_view key,
                          std::string_view fallback) {
    return GetPrivateProfileString(section, key, fallback, vIniFilePath());
}

std::optional<RequestDefinition> iReadRequestDef(const AGENTINFO& agent, std::string_view section) {
    const std::string name = FindDefinitionSection(agent, section);
    const int objectCount = LeadingInteger(bReadIniValue(name, "ObjectCount"));
    if (name.empty() || objectCount <= 0 || objectCount > kMaxObjects)
        return std::nullopt;

    std::vector<std::string> objects;
    for (int n = 1; n <= objectCount; ++n)
        objects.push_back(bReadIniValue(name, Format("O%d", n)));
    RequestDefinition definition{Join(objects, ",")};
    const int itemCount = std::min(LeadingInteger(bReadIniValue(name, "ItemCount")), kMaxObjects);
    for (int n = 1; n <= itemCount; ++n) {
        const std::vector<std::string> item = SplitList(bReadIniValue(name, Format("I%d", n)));
        if (item.size() >= 2)
            definition.fieldObjects.emplace(item[0], bReadIniValue(name, item[1]));
    }
    return definition;
}

std::string vCommaToNewline(std::string text) {
    std::ranges::replace(text, ',', '\n');
    return text;
}

FieldRow::FieldRow(const RequestDefinition& definition, const MibRow& row) {
    for (const auto& [field, object] : definition.fieldObjects)
        m_values.emplace(field, row[object]);
}

std::vector<BYTE> FieldRow::Octets(std::string_view field, size_t room) const {
    const MibValue value = Value(field);
    const ConstBytes bytes = value.Octets().first(std::min(room, value.Octets().size()));
    return {bytes.begin(), bytes.end()};
}

std::string FieldRow::Misfit() const {
    for (const auto& [field, value] : m_values) {
        const int64_t most = field == kLongField ? UINT32_MAX : UINT16_MAX;
        if (value.Integer() < 0 || value.Integer() > most)
            return Format("%s %lld", field.c_str(), static_cast<long long>(value.Integer()));
    }
    return {};
}

MibValue FieldRow::Value(std::string_view field) const {
    const auto found = m_values.find(field);
    return found != m_values.end() ? found->second : MibValue();
}

std::string vBytesToHex(ConstBytes bytes) {
    return bytes.empty() ? "" : "0x" + HexText(bytes);
}

std::vector<BYTE> iHexToBytes(std::string_view text) {
    if (text.starts_with("0x"))
        text.remove_prefix(2);
    text = text.substr(0, text.find_first_not_of("0123456789abcdefABCDEF"));
    return ParseHex(text.substr(0, text.size() - text.size() % 2)).value_or(std::vector<BYTE>{});
}

}  // namespace marquent::swpoll
