// `marquent hubscan` as a process.
#include "testing/peers/command.h"

#include "hubscan/tests/site_test.h"

namespace marquent {
namespace {

// Every case here goes through RunMarquent, so the command can be judged only by its exit status
// and what it prints.
class HubscanCommandTest : public PlatformTest {
protected:
    HubscanCommandTest() : PlatformTest(World::Real) {}
};

TEST_F(HubscanCommandTest, TheDemoPrintsAModuleForEachFlatNetwork) {
    const ProcessResult result = RunMarquent({"--demo", "hubscan"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.output.starts_with("address\n"));
    // The heading is split off as an element like the rest, so it belongs in the expected list.
    // The matcher ignores order but counts elements, so a network printed twice fails the test.
    Names expected = {"address"};
    for (const std::string& name : kDemoNetworks)
        expected.push_back("127.0." + name);
    EXPECT_THAT(SplitList(result.output, "\n"), UnorderedElementsAreArray(expected));
}

TEST_F(HubscanCommandTest, SaysWhatWentWrong) {
    // Status 1 stands for a run that got no answer, status 2 for arguments that are turned down.
    // With two addresses, as in the first case, the message must name the first one.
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
        // The word stands in for a community, which must not reach the output even when the
        // message is about the very switch that holds it, as with -rtop,secret.
        EXPECT_THAT(result.output, Not(HasSubstr("secret")));
    }
}

TEST_F(HubscanCommandTest, SaysWhyWhenItsTranslatorCannotStart) {
    WriteFile("TARSIK.INI", "[Marquent]\nProtocols=NONE\n");
    const ProcessResult result = RunMarquent({"--dir", ".", "hubscan", "-n127.0.40.1"});
    // A translator that fails to start gives 1, not 2, and the output must not blame the switches,
    // which are right here.
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, HasSubstr("Failed to start SNMP translator"));
    EXPECT_THAT(result.output, Not(HasSubstr("switches")));
}

// A site on loopback, for the command in its own process.
class HubscanSiteTest : public SiteTest {
protected:
    HubscanSiteTest() : SiteTest(World::Real) {}
};

TEST_F(HubscanSiteTest, ATableThatCannotBeReadFailsTheRun) {
    // Spoiling a device lasts until the devices are removed, so each case needs the site built
    // afresh: 40.1 leads to 41.1, and port 1 of that to 50.1.
    const auto build = [this] {
        network.RemoveDevices();
        SeedWithSwitch(kTalus, kTalusBox);
        Sees("41.1", 1, "50.1");
        Module("50.1");
    };
    build();
    // The unspoilt run shows that 50.1 can be reached, so its absence in the cases below comes
    // from the spoiling.
    const ProcessResult whole = RunMarquent({"--dir", ".", "hubscan", "-n127.0.40.1"});
    EXPECT_EQ(whole.status, 0) << whole.output;
    EXPECT_EQ(whole.output, "address\n127.0.40.1\n127.0.50.1\n");

    // The switch does not answer; the seed answers what it is, but not for its table; the switch
    // leaves the ports out of its table.
    const struct {
        const char* device;
        const char* spoilt;
        const char* says;
    } cases[] = {
        {"41.1", "silent", " could not be read, nor what lies behind it"},
        {"40.1", "maxsize 100", " could not be read, nor what lies behind it"},
        {"41.1", "remove hsSegEntry.2", " gave no 1.3.6.1.4.1.32473.40.2.1.2 in some rows"},
    };
    for (const auto& c : cases) {
        build();
        network.Extend(Full(c.device), c.spoilt);
        const ProcessResult result = RunMarquent({"--dir", ".", "hubscan", "-n127.0.40.1"});
        EXPECT_EQ(result.status, 1) << result.output;
        // The seed has said what it is, so it stays in the list in each case, while 50.1 lies
        // behind both devices and is lost whichever of them is spoilt.
        EXPECT_THAT(result.output, HasSubstr("address\n127.0.40.1\n"));
        EXPECT_THAT(result.output, Not(HasSubstr("127.0.50.1\n")));
        EXPECT_THAT(result.output, HasSubstr(Full(c.device) + c.says));
        EXPECT_THAT(result.output, HasSubstr("the list is incomplete"));
    }
}

}  // namespace
}  // namespace marquent
