/*
 * Keeps one list of the living named icons: each joins it when made and leaves it when destroyed.
 * FindIcon takes the oldest match.
 */
#include "platform/graphics/icon.h"

#include <vector>

namespace marquent {
namespace {

std::vector<const NamedIcon*>& Icons() {
    // Never destroyed, so an icon with static lifetime can still leave the list during exit.
    static auto* const icons = new std::vector<const NamedIcon*>;
    return *icons;
}

}  // namespace

NamedIcon::NamedIcon(std::string name, Picture picture, HINSTANCE module)
    : m_name(std::move(name)), m_picture(picture), m_module(module) {
    Icons().push_back(this);
}

NamedIcon::~NamedIcon() {
    std::erase(Icons(), this);
}

Picture FindIcon(std::string_view name, HINSTANCE module) {
    for (const NamedIcon* icon : Icons()) {
        if (icon->m_module == module && icon->m_name == name)
            return icon->m_picture;
    }
    return {};
}

}  // namespace marquent
