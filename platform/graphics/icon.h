#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/picture.h"
#include "platform/system/module.h"

namespace marquent {

// Gives a picture a name in its module for as long as it lives, for WNDCLASS::icon and DrawIcon.
class NamedIcon {
public:
    NamedIcon(std::string name, Picture picture, HINSTANCE module = kThisModule);
    NamedIcon(const NamedIcon&) = delete;
    NamedIcon& operator=(const NamedIcon&) = delete;
    ~NamedIcon();

private:
    friend Picture FindIcon(std::string_view name, HINSTANCE module);

    std::string m_name;
    Picture m_picture;
    HINSTANCE m_module;
};

// Empty if the module has no such icon.
Picture FindIcon(std::string_view name, HINSTANCE module = kThisModule);

}  // namespace marquent
