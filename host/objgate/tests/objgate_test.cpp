/*
 * Checks the shipped definitions, the reports on faulty ones, the moment at which a site's files
 * take effect, and the choice among profiles and groups. Faulty texts are parsed into catalogues
 * of their own. The other tests go through the shared catalogue and profiles, so those that write
 * site files must open a session afterwards for the files to be taken in.
 */
#include "host/objgate/objgate.h"

#include <gmock/gmock.h>

#include "host/objgate/profiles.h"
#include "platform/system/memory.h"
#include "platform/system/text.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Objgate = PlatformTest;

// The file is called t.mib because the expected problems begin with that name and a line number.
Catalogue Parse(const std::string& text) {
    return Catalogue(std::vector<DefinitionFile>{{"t.mib", text}});
}

std::vector<std::string> LabelsOfGroup(std::string_view group, const AGENTDESC* device) {
    HGLOBAL handle{};
    // The result is ignored on purpose: a failure leaves the handle 0, and the labels then come
    // out empty, which the callers test for.
    iGetMIBGroupData(group, device, handle);
    const OwnedBlock objectData(handle);
    const LockedBlock lock = objectData.Lock();
    std::vector<std::string> labels;
    for (const MibObjectRecord& object : MibObjectList(lock.Data()).Records())
        labels.emplace_back(TextOf(object.label));
    return labels;
}

TEST_F(Objgate, ShippedFilesAreSoundAndHaveTheStandardIdentifiers) {
    const Catalogue& catalogue = Catalogue::Current();
    EXPECT_THAT(catalogue.Problems().All(), IsEmpty());
    EXPECT_THAT(Profiles::Current().Problems().All(), IsEmpty());

    // The last object of each kind of list: a line lost or added before it would move it.
    const std::pair<const char*, const char*> kKnown[] = {
        {"ifSpecific", "1.3.6.1.2.1.2.2.1.22"},
        {"ipRouteMask", "1.3.6.1.2.1.4.21.1.11"},
        {"icmpOutAddrMaskReps", "1.3.6.1.2.1.5.26"},
        {"tcpOutRsts", "1.3.6.1.2.1.6.15"},
        {"snmpEnableAuthenTraps", "1.3.6.1.2.1.11.30"},
        {"etherStatsStatus", "1.3.6.1.2.1.16.1.1.1.21"},
        {"etherHistoryUtilization", "1.3.6.1.2.1.16.2.2.1.15"},
        {"alarmStatus", "1.3.6.1.2.1.16.3.1.1.12"},
        {"hostOutMulticastPkts", "1.3.6.1.2.1.16.4.2.1.10"},
        {"logDescription", "1.3.6.1.2.1.16.9.2.1.4"},
    };
    for (const auto& [name, oid] : kKnown) {
        // The assertion stops the test before the next line uses a null pointer.
        ASSERT_TRUE(catalogue.FindObject(name)) << name;
        EXPECT_EQ(catalogue.FindObject(name)->oid.ToString(), oid);
    }
    EXPECT_THAT(LabelsOfGroup("System", nullptr), testing::Contains("Contact"));
}

TEST_F(Objgate, AMistakeIsReportedWithItsLineAndCostsNothingElse) {
    const std::pair<std::string, std::string> kCases[] = {
        {"scalars s 1.3\n 1 bad float", "t.mib:2: unknown type"},
        {"scalars s 1.3\n 1 bad int(5..1)", "t.mib:2: '1' is not a number"},
        {"scalars s 1.3\n 1 bad enum up", "t.mib:2: '' is not a number"},
        {"scalars s 1.3\n 1 bad int wr", "t.mib:2: unexpected 'wr'"},
        {"scalars s 1.3.70000\n 1 bad int", "above 65535"},
        {"node a b.1\nnode b a.1\nscalars s a\n 1 bad int", "cannot be worked out"},
        {"table t 1.3\n 1 bad int", "t.mib:1: the index is missing"},
        {"table t 1.3 slot=ip\n 1 bad int", "cannot come from that field"},
        {"table t 1.3 shelf=int\n 1 bad int", "unknown instance field"},
        {"group g\n missing", "t.mib:2: unknown object"},
        {" 1 bad int", "t.mib:1: an indented line belongs to nothing"},
        {"tabel t 1.3 int\n 1 bad int", "t.mib:1: unknown 'tabel'"},
    };
    // The sound definition is appended, so it does not shift the line numbers of the case.
    // ElementsAre with one matcher demands exactly one problem, so a mistake that set off further
    // reports would fail as well.
    for (const auto& [text, problem] : kCases) {
        const Catalogue catalogue = Parse(text + "\nscalars fine 1.4\n 1 good int\n");
        EXPECT_THAT(catalogue.Problems().All(), ElementsAre(HasSubstr(problem))) << text;
        EXPECT_FALSE(catalogue.FindObject("bad")) << text;
        EXPECT_TRUE(catalogue.FindObject("good")) << text;
    }
}

TEST_F(Objgate, ASitesFilesAddAndReplaceOnceNoContextIsOpen) {
    const uint32_t context = hCreateMIBContext();
    // The file puts a node before its parent, ends lines with CR LF, has a comment and splits a
    // definition over two lines. It also moves the shipped node rmon and redefines sysContact.
    WriteFile("mib/site.mib",
              "node rmon acme.7  # before its parent\r\n"
              "node acme enterprises.32473\n"
              "scalars mine acme.1\n"
              "    4 sysContact \\\n int rw\n");
    // The context is still open, so this session is not the first and the new file must not be
    // taken in yet.
    EXPECT_TRUE(MibSession());
    EXPECT_EQ(Catalogue::Current().FindObject("sysContact")->type.syntax, MibSyntax::Text);

    vDestroyMIBContext(context);
    const MibSession session;
    // Fetched after the session has opened, since it is the opening that takes in the file.
    const Catalogue& catalogue = Catalogue::Current();
    EXPECT_EQ(catalogue.FindObject("sysContact")->oid.ToString(), "1.3.6.1.4.1.32473.1.4");
    // logTime is defined below rmon, so moving that node to acme.7 moves the object with it.
    // sysName, on the next line, shows that the neighbours of a replaced object stay.
    EXPECT_EQ(catalogue.FindObject("logTime")->oid.ToString(), "1.3.6.1.4.1.32473.7.9.2.1.3");
    EXPECT_EQ(catalogue.FindObject("sysName")->oid.ToString(), "1.3.6.1.2.1.1.5");
}

TEST_F(Objgate, OneUnknownNameFailsTheList) {
    // Starts as something other than 0, so that the first pass shows the handle being cleared.
    HGLOBAL objectData{1};
    // The cases are a name in the wrong case, no name at all, and a blank line between two known
    // names.
    for (const char* names : {"sysName\nsysname", "", "sysName\n\nsysDescr"}) {
        EXPECT_EQ(iGetMIBObjectsDataByName(names, objectData), kMibUnknownObject) << names;
        EXPECT_FALSE(objectData);
    }
}

TEST_F(Objgate, TheClosestProfileAndGroupWin) {
    WriteFile("profiles/site.profile", R"(
agent FAMILY 1 vendor="Acme Inc" device=Hub oid=example.900
agent MODEL  1 vendor="Acme Inc" device=Hub oid=example.900.4
agent MODEL  2 vendor="Acme Inc" device=Hub oid=example.900.4 descr="rev 2"
)");
    WriteFile("mib/site.mib", R"(
group Lamp
    sysName Any
group Lamp agent=MODEL
    sysName Model
group Ports devicetype=1 whole
    ifAdminStatus except=testing
)");
    // Opened after both files are written; an earlier session would have kept the old definitions.
    const MibSession session;
    const auto identify = [](snmp::Oid tail, std::string_view description) {
        const snmp::Oid oid = snmp::Oid{1, 3, 6, 1, 4, 1, 32473} + tail;
        AGENTINFO info;
        // The result of Match is used without a check, so each case needs a profile that fits;
        // GENERIC is the one left when the site's do not.
        iGetAgentProfile(Profiles::Current().Match(oid, description)->AgentId(), info);
        return Format("%s:%s", info.szAgent, info.szVersion);
    };
    EXPECT_EQ(identify({900, 4, 1}, "hub rev 2.1"), "MODEL:2");
    // MODEL 2 has the same prefix but asks for "rev 2", so MODEL 1 is left.
    EXPECT_EQ(identify({900, 4}, "hub rev 1"), "MODEL:1");
    // Prefixes are compared by whole numbers: 41 does not begin with 4, so just the shorter prefix
    // ending in 900 fits.
    EXPECT_EQ(identify({900, 41}, "hub rev 2"), "FAMILY:1");
    EXPECT_EQ(identify({9000}, ""), "GENERIC:1.0");

    AGENTDESC model;
    // AgentId joins name and version with a colon, so the id can be worked out here from
    // "MODEL:2".
    ASSERT_EQ(iGetAgentDesc(DatabaseIdOf("MODEL:2"), model), kMibOk);
    // Five characters hold "Acme" and the NUL, which shows "Acme Inc" being cut to fit.
    char name[5];
    vGetVendorName(model.ulVendorID, name);
    EXPECT_STREQ(name, "Acme");
    vGetDeviceName(dwGetDeviceDBID(7), name);
    EXPECT_STREQ(name, "Ring");

    // Its agent id is 0, which no profile can have, so a group that names an agent does not suit
    // it.
    const AGENTDESC other;
    EXPECT_THAT(LabelsOfGroup("Lamp", &model), ElementsAre("Model"));
    EXPECT_THAT(LabelsOfGroup("Lamp", &other), ElementsAre("Any"));
    // iGetAgentDesc sets device type 3, while Ports asks for 1.
    EXPECT_THAT(LabelsOfGroup("Ports", &model), IsEmpty());
    std::vector<std::string> groups;
    iGetMIBGroupNames(model, groups);
    // Both Lamp groups suit the model, yet the name is listed once.
    EXPECT_THAT(groups, testing::Contains("Lamp").Times(1));
    EXPECT_THAT(groups, testing::Not(testing::Contains("Ports")));

    HGLOBAL handle{};
    // Without a device no condition is checked, so Ports is found here although it does not suit
    // the model.
    ASSERT_EQ(iGetMIBGroupData("Ports", nullptr, handle), kMibOk);
    const OwnedBlock objectData(handle);
    const LockedBlock lock = objectData.Lock();
    const MibObjectList ports(lock.Data());
    EXPECT_EQ(ports.Flags(), kMibGroupSetAsWhole);
    EXPECT_THAT(ports.Records()[0].OfferedChoices(), ElementsAre("up", "down"));
}

}  // namespace
}  // namespace marquent
