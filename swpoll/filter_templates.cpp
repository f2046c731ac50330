#include "swpoll/filter_templates.h"

#include <algorithm>

#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent::swpoll {
namespace {

constexpr int kMaxTemplates = 65;

enum Field { Index, Kind, Offset, Value, Match, NextIfMatch, NextIfFail, Forward, Monitor };

std::string NameAmong(std::span<const char* const> names, std::string_view word,
                      const char* otherwise) {
    const auto found =
        std::ranges::find_if(names, [&](const char* name) { return EqualsIgnoreCase(name, word); });
    return found != names.end() ? *found : otherwise;
}

std::optional<FilterGroup> ParseTemplate(std::string_view line) {
    const std::vector<std::string> fields = SplitList(line);
    if (fields.size() <= Forward)
        return std::nullopt;
    FilterGroup group{.index = LeadingInteger(fields[Index]),
                      .isMacFilter = fields[Kind] == "MAC",
                      .offset = LeadingInteger(fields[Offset]),
                      .value = iHexToBytes(fields[Value]),
                      .match = NameAmong(kMatchNames, fields[Match], "lt"),
                      .nextIfMatch = LeadingInteger(fields[NextIfMatch]),
                      .nextIfFail = LeadingInteger(fields[NextIfFail]),
                      .forward = NameAmong(kForwardNames, fields[Forward], "norm"),
                      .takesValue = fields[Value].starts_with('<'),
                      .takesMonitor = fields.size() > Monitor && fields[Monitor].starts_with('<')};
    return group.value.size() <= FilterGroup::kValueRoom ? std::optional(std::move(group))
                                                         : std::nullopt;
}

}  // namespace

const char* TemplateSectionOf(DtType type) {
    constexpr std::pair<DtType, const char*> kSections[] = {
        {DtType::PortMirror, "PORTMIRROR"},
        {DtType::InterPort, "INTERPORT"},
        {DtType::PortBroadcast, "PORTBCAST"},
        {DtType::PortMulticast, "PORTMCAST"},
        {DtType::InterStation, "INTERSTATION"},
        {DtType::StationPorts, "STATIONPORTS"},
        {DtType::StationToPorts, "STATIONTOPORTS"},
        {DtType::PortsToStation, "PORTSTOSTATION"},
        {DtType::PortBroadcastMulticast, "PORTBCASTMCAST"}};
    const auto* found =
        std::ranges::find(kSections, type, [](const auto& each) { return each.first; });
    return found != std::end(kSections) ? found->second : nullptr;
}

bool HasTemplateSection(const char* section) {
    return LoadProfile(vIniFilePath())->HasSection(section);
}

std::optional<std::vector<FilterGroup>> hReadFilterTemplates(const char* section) {
    // A section without templates gives an entry of its type no filters.
    const int count = LeadingInteger(bReadIniValue(section, "TotalObjs"));
    if (count < 0 || count > kMaxTemplates)
        return std::nullopt;
    std::vector<FilterGroup> templates;
    for (int n = 1; n <= count; ++n) {
        std::optional<FilterGroup> group = ParseTemplate(bReadIniValue(section, Format("O%d", n)));
        if (!group)
            return std::nullopt;
        templates.push_back(std::move(*group));
    }
    return templates;
}

}  // namespace marquent::swpoll
