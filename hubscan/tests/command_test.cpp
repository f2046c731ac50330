// `marquent hubscan` as a process.
#include "testing/peers/command.h"

#include "hubscan/tests/site_test.h"

namespace marquent {
namespace {

class HubscanCommandTest : public PlatformTest {
protected:
    HubscanCommandTest() : PlatformTest(World::Real) {}
};

TEST_F(HubscanCommandTest, TheDemoPrintsAModuleForEachFlatNetwork) {
    const ProcessResult result = RunMarquent({"--demo", "hubscan"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.output.starts_with("address\n"));
    Names expected = {"address"};
    for (const std::string& name : kDemoNetworks)
        expected.push_back("127.0." + name);
    EXPECT_THAT(SplitList(result.output, "\n"), UnorderedElementsAreArray(expected));
}

TEST_F(HubscanCommandTest, SaysWhatWentWrong) {
    const struct {
        Names switches;
        int status;
        const char* says;
    } cases[] = {
        {{"-n127.0.59.9", "-n127.0.45.20"}, 1, "no answer from 127.0.59.9"},
        {{"-n127.0.40.1", "-rsecret"}, 1, "no answer from 127.0.40.1"},
        {{"-rsecret"}, 2, "-nADDRESS"},
        {{"-nhub"}, 2, "-n needs the address"},
        {{"-n127.0.40.1", "-n224.0.0.1"}, 2, "no device can be at 224.0.0.1 (multicast)"},
        {{"-n127.0.40.1", "-rtop,secret"}, 2, "-r needs a community"},
        {{"-n127.0.40.1", "secret"}, 2, "the switches are"},
    };
    for (const auto& c : cases) {
        Names arguments = {"--demo", "hubscan"};
        arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
        const ProcessResult result = RunMarquent(arguments);
        EXPECT_EQ(result.status, c.status) << c.says;
        EXPECT_THAT(result.output, HasSubstr(c.says));
        EXPECT_THAT(result.output, Not(HasSubstr("secret")));
    }
}

}  // namespace
}  // namespace marquent
