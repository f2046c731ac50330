#include "probewatch/ini_entry.h"

#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent::probewatch {
namespace {

constexpr std::string_view kSettingsFile = "DESKLINE.INI";
constexpr size_t kMaxPath = 255;
constexpr size_t kMaxAgentAndVersion = 75;

}  // namespace

std::string PlatformPath(std::string_view name, size_t limit) {
    char directory[kMaxPath + 1] = {};
    if (!bGetPlatformDir(kThisModule, directory))
        return {};
    const std::string path = std::string(TextOf(directory)).append(name);
    return path.size() <= limit ? path : "";
}

CINIEntry::CINIEntry(std::string_view fileName) {
    const std::string path = PlatformPath(fileName.empty() ? kSettingsFile : fileName, kMaxPath);
    m_file = path.empty() ? std::make_shared<const IniFile>() : LoadProfile(path);
}

std::string CINIEntry::Text(std::string_view section, std::string_view key) const {
    if (section.empty() || key.empty())
        return {};
    return std::string(m_file->Find(section, key).value_or(""));
}

int CINIEntry::Integer(std::string_view section, std::string_view key) const {
    return LeadingInteger(Text(section, key));
}

std::string CINIEntry::FindAgentSection(std::string_view section, std::string_view agent,
                                        std::string_view version) const {
    if (agent.size() + version.size() > kMaxAgentAndVersion)
        return {};
    const std::string type(agent);
    for (const std::string& key : {Format("%s:%s", type.c_str(), std::string(version).c_str()),
                                   Format("%s:*", type.c_str()), std::string("*:*")}) {
        if (std::string found = Text(section, key); !found.empty())
            return found;
    }
    return {};
}

}  // namespace marquent::probewatch
