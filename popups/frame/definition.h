// A popup's definition file, and the request that is made from it.
#pragma once

#include <optional>
#include <string>

#include "host/objhelp/objhelp.h"
#include "host/popbroker/popup_descriptor.h"
#include "platform/graphics/geometry.h"
#include "platform/system/memory.h"
#include "platform/system/profile.h"

namespace marquent {

class PopupDefinition {
public:
    // The file szINI of the platform directory; it reads as empty if there is none.
    explicit PopupDefinition(const POPBROKER& descriptor);

    // Nothing, or the fallback, if the key is absent or its value empty.
    std::optional<std::string> Text(std::string_view section, std::string_view key) const;
    int Number(std::string_view section, std::string_view key, int fallback = 0) const;
    bool IsYes(std::string_view section, std::string_view key) const;

    CSize WindowSize() const;

    // The [Formula Map] entry for the descriptor's agent, device and medium. With `orAnyDevice`
    // the last key tried is the agent's alone.
    std::optional<std::string> FindSection(const POPBROKER& descriptor, bool orAnyDevice) const;

private:
    std::string m_path;
    std::shared_ptr<const IniFile> m_file;
};

// The objects of a definition, each written "name" or "name@instance".
class ObjectNames {
public:
    void Add(std::string_view entry);

    const std::vector<std::string>& Names() const { return m_names; }

    // Empty, after a line in the trace, if one of them is unknown.
    OwnedBlock LookUp() const;

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_instances;
    bool m_hasInstances = false;
};

// A Get of the descriptor's instance or, with `walkTo`, a walk from that instance to this one.
// 0, POPERR_INSTANCE or POPERR_MIB; a failure is traced.
int BuildPollRequest(OwnedBlock objectData, const POPBROKER& descriptor, OwnedRequest& request,
                     const MibInstance* walkTo = nullptr);

// The type that POPUP.INI's [Display Datatype] gives the object, or else its own. A text after the
// comma there becomes the object's format.
BYTE ApplyDisplayType(MibObjectRecord& object);

}  // namespace marquent
