// The device store, through the four libraries that components use.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "host/knobs/knobs.h"
#include "host/linkbase/linkbase.h"
#include "host/typebase/typebase.h"
#include "host/unitgate/unitgate.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

namespace fs = std::filesystem;

class DeviceStoreTest : public PlatformTest {
protected:
    DeviceStoreTest() { WriteFile("DEVICES.INI", kStore); }

    static constexpr std::string_view kStore =
        "; ours\n[192.0.2.1]\nTitle=core\nWriteCommunity=w\nTimeOut=70000\n"
        "[192.0.2.2]\nReadCommunity=r\nAttachedTo=192.0.2.1\n";
    const NETADDRESS core = NETADDRESS::FromIp({{192, 0, 2, 1}});
    const NETADDRESS edge = NETADDRESS::FromIp({{192, 0, 2, 2}});
    const NETADDRESS stranger = NETADDRESS::FromIp({{192, 0, 2, 3}});
};

TEST_F(DeviceStoreTest, DefaultsStandInForWhatTheStoreDoesNotSay) {
    const auto ask = [](const NETADDRESS& address, CommunityKind kind) {
        std::string community = "untouched";
        WORD timeOut = 0;
        const bool known = bGetCommunityByAddr(address, kind, community, timeOut);
        return std::tuple(known, community, int{timeOut});
    };
    EXPECT_EQ(ask(core, CommunityKind::Read), std::tuple(true, "tavorn", 65535));
    EXPECT_EQ(ask(core, CommunityKind::Write), std::tuple(true, "w", 65535));
    EXPECT_EQ(ask(edge, CommunityKind::Read), std::tuple(true, "r", 2));
    EXPECT_EQ(ask(stranger, CommunityKind::TimeOutOnly), std::tuple(false, "untouched", 2));

    // No request waits longer than its block can say.
    for (const auto& [setting, seconds] :
         {std::pair{"2147483647", 65}, {"65", 65}, {"64", 64}, {"-5", 2}}) {
        SetHostSetting("DefaultTimeOut", setting);
        EXPECT_EQ(iGetDefaultTimeout(), seconds) << setting;
    }
}

TEST_F(DeviceStoreTest, RecordsAreReadOnlyInsideTheirBrackets) {
    const OwnedDeviceConn owned;
    const DeviceConnection connection = owned.Handle();
    EXPECT_EQ(dwFindDeviceKey(connection, core), 0U);
    const DeviceUseScope access(connection, bBeginDeviceAccess, vEndDeviceAccess);
    const DeviceKey key = dwFindDeviceKey(connection, core);
    EXPECT_EQ(dwFindDeviceKey(connection, stranger), 0U);
    {
        const DeviceUseScope control(connection, bBeginControlAccess, vEndControlAccess);
        EXPECT_TRUE(bIsAttachedDevice(connection, edge, key));
        EXPECT_FALSE(bIsAttachedDevice(connection, core, key));
    }
    EXPECT_FALSE(bIsAttachedDevice(connection, edge, key));
    EXPECT_FALSE(bBeginDeviceConn(connection + 1));

    std::string title = "stale";
    vGetDeviceField(connection, key, DeviceField::Title, title);
    EXPECT_EQ(title, "");
    ASSERT_TRUE(bLockDeviceDB(connection));
    vGetDeviceField(connection, key, DeviceField::Title, title);
    EXPECT_EQ(title, "core");
}

TEST_F(DeviceStoreTest, AWriteIsPrivateAndOneThatFailsLeavesTheFileWhole) {
    rlimit usual{};
    ::getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit fullDisk{20, usual.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &fullDisk);
    const bool stored = StoreDevice({stranger, "new", "secret"});
    ::setrlimit(RLIMIT_FSIZE, &usual);
    EXPECT_FALSE(stored);
    EXPECT_EQ(FileText("DEVICES.INI"), kStore);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1);

    ASSERT_TRUE(StoreDevice({stranger, "new", "secret"}));
    EXPECT_THAT(FileText("DEVICES.INI"), ::testing::StartsWith(std::string(kStore)));
    EXPECT_EQ(FindDevice(stranger)->readCommunity, "secret");
    EXPECT_EQ(fs::status("DEVICES.INI").permissions(), fs::perms(0600));
}

}  // namespace
}  // namespace marquent
