// The server's INI files.
#pragma once

#include <array>

#include "platform/system/profile.h"
#include "platform/system/text.h"
#include "platform/system/types.h"

namespace marquent::meshmap {

inline constexpr std::string_view kAgentTablesFile = "MESHMAP.INI";
inline constexpr std::string_view kOptionsFile = "MESHLENS.INI";
inline constexpr std::string_view kClustersFile = "RINGDESK.INI";

// The file in the platform directory; its bare name if there is no such directory.
std::string vIniPath(std::string_view file);

// Decimal numbers between commas; 0 for those that are missing.
template <size_t Count>
std::array<WORD, Count> ParseWords(std::string_view text) {
    const std::vector<std::string_view> items = Split(text, ',');
    std::array<WORD, Count> words{};
    for (size_t i = 0; i < Count && i < items.size(); ++i)
        words[i] = static_cast<WORD>(LeadingInteger(items[i]));
    return words;
}

}  // namespace marquent::meshmap
