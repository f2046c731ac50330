/*
 * Answers what is known of a board type and which ports its clusters hold, from the settings file
 * first and from built-in values second. In a port mask, port n is bit n - 1. A missing port map
 * means different things to the two readers: dwReadPortMap falls back on the default, while
 * hReadClusterPortMaps takes it as the end of that board's clusters.
 */
#include "meshmap/board_types.h"

#include <algorithm>
#include <cstdlib>

#include "meshmap/settings.h"

namespace marquent::meshmap {
namespace {

constexpr WORD kMaxClusters = 20;
constexpr WORD kPortsInMask = 32;
constexpr size_t kComInfoKeyPosition = 12;

constexpr ComInfo kDefaultComInfo[] = {
    {259, 2, 10, 3, 0, 0, 0},  {260, 2, 24, 0, 1, 0, 0},  {261, 2, 18, 0, 1, 0, 0},
    {262, 2, 20, 2, 1, 0, 0},  {263, 3, 24, 0, 1, 0, 0},  {264, 3, 20, 1, 1, 0, 0},
    {265, 3, 11, 1, 1, 0, 0},  {266, 4, 6, 0, 0, 0, 0},   {267, 4, 6, 0, 0, 0, 0},
    {268, 4, 6, 0, 0, 0, 0},   {269, 2, 1, 0, 0, 1, 273}, {270, 3, 1, 0, 0, 1, 274},
    {271, 4, 1, 0, 0, 1, 271}, {272, 4, 1, 0, 0, 1, 272}, {273, 2, 0, 0, 0, 0, 0},
    {274, 3, 0, 0, 0, 0, 0},   {275, 4, 6, 0, 0, 0, 0},   {276, 3, 11, 1, 1, 0, 0},
    {278, 2, 24, 1, 0, 0, 0},  {279, 2, 24, 1, 0, 0, 0},  {280, 2, 24, 1, 0, 0, 0},
    {281, 2, 16, 2, 1, 0, 0},  {282, 3, 24, 0, 1, 0, 0},  {342, 2, 0, 3, 1, 0, 0},
    {343, 2, 0, 3, 1, 0, 0},   {344, 2, 12, 0, 0, 0, 0},  {345, 2, 3, 0, 0, 0, 0},
    {346, 2, 8, 0, 0, 0, 0},   {347, 2, 12, 0, 0, 0, 0},  {348, 2, 0, 0, 0, 0, 0},
};

std::string Setting(const ShortOid& type, std::string_view key) {
    return GetPrivateProfileString(type.ToString(), key, "", vIniPath(kClustersFile));
}

// The text is hexadecimal: "1F" gives ports 1 to 5. A setting of "0" is a cluster without ports,
// which is not the same as no setting.
std::optional<DWORD> ConfiguredPortMap(const ShortOid& type, WORD cluster) {
    const std::string text = Setting(type, Format("ClusterPortMap.%d", cluster));
    if (text.empty())
        return std::nullopt;
    return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 16));
}

}  // namespace

std::optional<ComInfo> bReadComInfo(const ShortOid& type) {
    if (const std::string text = Setting(type, "ComInfo"); !text.empty()) {
        const auto [first, second, third, fourth, fifth, sixth] = ParseWords<6>(text);
        // The key stays 0 because the record was found by its section, and third and fourth keep
        // only their low bytes.
        return ComInfo{0, first, second, LOBYTE(third), LOBYTE(fourth), fifth, sixth};
    }
    const WORD key = type.ids[kComInfoKeyPosition];
    const auto* found = std::ranges::find(kDefaultComInfo, key, &ComInfo::key);
    return found == std::end(kDefaultComInfo) ? std::nullopt : std::optional(*found);
}

DWORD DefaultPortMap(WORD cluster) {
    // Cluster 1 gives 0x1 and 32 gives 0x80000000. A shift by 32 or more would be undefined, so 33
    // gives 0.
    return cluster >= 1 && cluster <= kPortsInMask ? DWORD{1} << (cluster - 1) : 0;
}

DWORD dwReadPortMap(const ShortOid& type, WORD cluster) {
    if (type.IsEmpty() || cluster == 0)
        return 0;
    return ConfiguredPortMap(type, cluster).value_or(DefaultPortMap(cluster));
}

std::vector<AttachmentRow> hReadClusterPortMaps(std::span<const ComponentRow> components) {
    std::vector<AttachmentRow> clusters;
    for (const ComponentRow& board : components) {
        if (board.group != kBoardGroup || board.subIndex != 0 || board.type.IsEmpty())
            continue;
        for (WORD cluster = 1; cluster <= kMaxClusters; ++cluster) {
            const std::optional<DWORD> ports = ConfiguredPortMap(board.type, cluster);
            // Clusters must be numbered without a gap: with settings for 1, 2 and 4, only 1 and 2
            // are read.
            if (!ports)
                break;
            clusters.push_back({.board = board.index, .index = cluster, .portMask = *ports});
        }
    }
    return clusters;
}

}  // namespace marquent::meshmap
