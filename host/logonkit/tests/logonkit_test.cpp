/*
 * Checks that the access level permits changes only when the setting is exactly 2.
 */
#include "host/logonkit/logonkit.h"

#include "testing/platform_test.h"

namespace marquent {
namespace {

class LogonKitTest : public PlatformTest {};

TEST_F(LogonKitTest, OnlyTheSettingTwoAllowsChanges) {
    // Before a setting is written the default applies; each later round overwrites the same
    // setting, so the order of cases does not matter.
    EXPECT_EQ(iGetUserAccessLevel(), kAccessViewOnly);
    const struct {
        const char* setting;
        int level;
    } cases[] = {{"2", kAccessChange},   {"1", kAccessViewOnly},  {"", kAccessViewOnly},
                 {"3", kAccessViewOnly}, {"-2", kAccessViewOnly}, {"yes", kAccessViewOnly}};
    for (const auto& each : cases) {
        SetHostSetting("AccessLevel", each.setting);
        EXPECT_EQ(iGetUserAccessLevel(), each.level) << each.setting;
    }
}

}  // namespace
}  // namespace marquent
