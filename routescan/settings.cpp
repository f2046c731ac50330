#include "routescan/settings.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "routescan/notices.h"

namespace marquent::routescan {
namespace {

constexpr size_t kMaxPath = 254;

WORD Within(int value, int least, int most, WORD replacement) {
    return value >= least && value <= most ? static_cast<WORD>(value) : replacement;
}

}  // namespace

bool ReadSettings(Settings& settings) {
    std::string file;
    if (const std::optional<TextId> error = FindPlatformPath(Text(IDS_SETTINGS_FILE), file))
        return ShowError(*error);
    const auto read = [&](TextId key) {
        return GetPrivateProfileInt(Text(IDS_PACING_SECTION), Text(key), 0, file);
    };
    const Settings usual;
    settings.timerCycle = Within(read(IDS_KEY_TIMER_CYCLE), 1, 60000, usual.timerCycle);
    settings.maxOutstandingPdus =
        Within(read(IDS_KEY_MAX_OUTSTANDING), 1, 255, usual.maxOutstandingPdus);
    settings.pdusPerCycle =
        std::min(Within(read(IDS_KEY_PDUS_PER_CYCLE), 1, 255, usual.pdusPerCycle),
                 settings.maxOutstandingPdus);
    settings.softTimeOutMultiply =
        Within(read(IDS_KEY_SOFT_TIMEOUT), 11, 25, usual.softTimeOutMultiply);
    settings.hopCount = Within(read(IDS_KEY_HOP_COUNT), 1, 16, usual.hopCount);
    settings.runRouterDiscoveryAlways = read(IDS_KEY_ALWAYS_WALK) != 0;
    settings.passDataOnForced = read(IDS_KEY_PASS_FORCED) == 1;
    return true;
}

Settings BoundedForWalk(Settings settings) {
    settings.maxOutstandingPdus = Within(settings.maxOutstandingPdus, 11, 100, 100);
    settings.timerCycle = Within(settings.timerCycle, 1, 59999, 500);
    settings.pdusPerCycle = Within(settings.pdusPerCycle, 1, settings.maxOutstandingPdus, 5);
    settings.softTimeOutMultiply = 6;
    return settings;
}

std::optional<TextId> FindPlatformPath(std::string_view name, std::string& path) {
    char directory[kMaxPath + 1];
    if (!bGetPlatformDir(kThisModule, directory))
        return IDS_API_FAILED;
    path = directory + std::string(name);
    return path.size() > kMaxPath ? std::optional(IDS_NAME_TOO_LONG) : std::nullopt;
}

}  // namespace marquent::routescan
