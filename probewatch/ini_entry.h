#pragma once

#include <string>
#include <string_view>

#include "platform/framework/object.h"
#include "platform/system/profile.h"

namespace marquent::probewatch {

// A name in the platform directory; empty if the whole would be longer than `limit`.
std::string PlatformPath(std::string_view name, size_t limit);

// An INI file of the platform directory, as it was when this was made. What is absent reads as
// empty or 0, and so does all of a file that cannot be named.
class CINIEntry : public CObject {
public:
    // Without a name, the daemon's own settings.
    explicit CINIEntry(std::string_view fileName = {});

    std::string Text(std::string_view section, std::string_view key) const;
    int Integer(std::string_view section, std::string_view key) const;
    bool IsOn(std::string_view section, std::string_view key) const {
        return Integer(section, key) > 0;
    }

    // The section that `section` names for this kind of agent; empty if there is none.
    std::string FindAgentSection(std::string_view section, std::string_view agent,
                                 std::string_view version) const;

private:
    std::shared_ptr<const IniFile> m_file;
};

}  // namespace marquent::probewatch
