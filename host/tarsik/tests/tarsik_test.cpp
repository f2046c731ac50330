#include "host/tarsik/tarsik.h"

#include <set>

#include "testing/platform_test.h"

namespace marquent {
namespace {

using TarsikTest = PlatformTest;

NETADDRESS Parsed(std::string_view text) {
    NETADDRESS address;
    EXPECT_TRUE(iTextToNetAddr(address, text)) << text;
    return address;
}

TEST_F(TarsikTest, AddressesAreReadPrintedAndOrdered) {
    const char* ascending[] = {"0.0.0.0", "9.255.0.1", "10.0.0.2", "200.0.0.1",
                               "00000001:020000aabbcc"};
    for (size_t i = 0; i < std::size(ascending); ++i) {
        EXPECT_EQ(vNetAddrToText(Parsed(ascending[i])), ascending[i]);
        EXPECT_EQ(bIsNullNetAddr(Parsed(ascending[i])), i == 0);
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(iCompareNetAddr(Parsed(ascending[i]), Parsed(ascending[j])), 0);
    }

    NETADDRESS address = Parsed("10.0.0.2");
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1.2.-0.4", "1..3.4", "a.b.c.d",
                            "1.2.3.4x", "0001:020000aabbcc", "00000001:020000aabbcg"})
        EXPECT_FALSE(iTextToNetAddr(address, bad)) << bad;
    address.bytes.back() = 7;
    EXPECT_TRUE(bEqualNetAddr(address, Parsed("10.0.0.2")));
}

TEST_F(TarsikTest, TheSubnetTestUsesTheStationsMask) {
    EXPECT_TRUE(bSameSubnet(Parsed("10.0.1.2"), Parsed("10.0.1.200")));
    EXPECT_FALSE(bSameSubnet(Parsed("10.0.1.2"), Parsed("10.0.2.2")));
    SetHostSetting("SubnetMask", "255.255.252.0");
    EXPECT_TRUE(bSameSubnet(Parsed("10.0.1.2"), Parsed("10.0.2.2")));
    EXPECT_FALSE(bSameSubnet(Parsed("0a000102:000000000001"), Parsed("10.0.1.2")));
}

TEST_F(TarsikTest, AddressesThatNoAgentCanHoldAreRefused) {
    struct Case {
        const char* address;
        const char* mask;  // empty when not known
        bool refused;
    };
    const Case cases[] = {
        {"0.0.0.0", "", true},
        {"0.1.2.3", "", true},
        {"224.0.0.1", "", true},
        {"239.255.255.250", "", true},
        {"240.0.0.1", "", true},
        {"255.255.255.255", "", true},
        {"127.0.0.0", "", true},
        {"127.255.255.255", "", true},
        {"127.0.1.255", "", false},
        {"127.0.1.255", "255.255.255.0", true},
        {"127.0.1.0", "255.255.255.0", true},
        {"127.0.1.1", "255.255.255.0", false},
        {"127.0.1.127", "255.255.255.128", true},
        {"127.0.1.128", "255.255.255.128", true},
        {"127.0.1.129", "255.255.255.128", false},
        {"10.0.0.0", "255.255.255.254", false},  // a point-to-point /31 uses both
        {"10.0.0.1", "255.255.255.255", false},
        {"10.0.0.7", "255.255.255.252", true},
        {"223.255.255.254", "", false},
        {"00000001:020000aabbcc", "", false},
    };
    for (const Case& c : cases) {
        const NETADDRESS address = Parsed(c.address);
        NETADDRESS mask;
        if (*c.mask != 0)
            mask = Parsed(c.mask);
        EXPECT_EQ(pszNoAgentReason(address, mask) != nullptr, c.refused)
            << c.address << "/" << c.mask;
        if (*c.mask == 0) {
            EXPECT_EQ(pszNoAgentReason(address) != nullptr, c.refused) << c.address;
        }
    }
    EXPECT_STREQ(pszNoAgentReason(Parsed("224.0.0.1")), "multicast");
    EXPECT_STREQ(pszNoAgentReason(Parsed("127.0.1.255"), Parsed("255.255.255.0")),
                 "a broadcast address");
}

TEST_F(TarsikTest, IdsDoNotRepeatAndRequestIdsFollowNoStride) {
    std::set<WORD> tags;
    std::set<DWORD> ids;
    std::set<DWORD> strides;
    DWORD previous = 0;
    for (int i = 0; i < UINT16_MAX; ++i) {
        tags.insert(wGetUniqueId());
        const DWORD id = dwGetRequestId();
        ids.insert(id);
        strides.insert(id - std::exchange(previous, id));
    }
    EXPECT_EQ(tags.size(), UINT16_MAX);
    EXPECT_EQ(wGetUniqueId(), 1);
    EXPECT_EQ(ids.size(), UINT16_MAX);
    EXPECT_LE(*ids.rbegin(), DWORD{INT32_MAX});
    EXPECT_GT(strides.size(), 65000U);
}

}  // namespace
}  // namespace marquent
