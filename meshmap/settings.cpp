#include "meshmap/settings.h"

#include "host/tarsik/tarsik.h"

namespace marquent::meshmap {

std::string vIniPath(std::string_view file) {
    char directory[100] = {};
    if (!bGetPlatformDir(kThisModule, directory))
        return std::string(file);
    return std::string(TextOf(directory)).append(file);
}

}  // namespace marquent::meshmap
