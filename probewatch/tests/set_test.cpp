// Adding, modifying and deleting control rows.
#include "probewatch/tests/daemon_fixture.h"

namespace marquent::probewatch {
namespace {

using namespace ::testing;
using snmp::Value;

// Lets a test write the set steps of a small data set itself, and builds the request that carries
// them out.
class SetTest : public DaemonFixture {
protected:
    // Adds row 1 of a data set whose item Text is the contact of the probe.
    Request WithSteps(const std::string& keys) {
        // All three items are the same writable object, so a test tells steps apart by value and
        // order alone. Site is there for items that take their value from a preference.
        WriteFile("T.INI",
                  "[GlobalPreference]\nSite=north\n"
                  "[S]\nObjectCount=1\nO0=sysContact\nOText=sysContact\nOMore=sysContact\n" +
                      keys);
        return RequestFor("-fT.INI -uS -sADD -I3 -i40000");
    }
};

TEST_F(SetTest, AControlRowIsAddedModifiedAndDeleted) {
    for (const std::string dataSet : {"-uStatistics", "-uHistoryControl", "-uHostControl"}) {
        SCOPED_TRACE(dataSet);
        // Index 40000 sorts behind the probe's own rows, so the new row stands at position
        // rowsBefore.
        const size_t rowsBefore = Ask(dataSet).rows.size();
        for (const std::string step : {"-sadd -I1", "-smodify -I2"}) {
            ASSERT_EQ(Ask(dataSet + " -i40000 " + step).error, Error::None);
            const Row row = Ask(dataSet).rows.at(rowsBefore);
            EXPECT_EQ(row.at(0), "40000");
            // The last digit of the step is the interface: the add points the row to 1, the modify
            // to 2.
            EXPECT_EQ(row.at(1), std::string("1.3.6.1.2.1.2.2.1.1.") + step.back());
            EXPECT_THAT(Row(row.end() - 2, row.end()), ElementsAre("Marquent", "valid"));
        }
        EXPECT_EQ(Ask(dataSet + " -i40000 -sdelete -I2").status, Status::Complete);
        EXPECT_EQ(Ask(dataSet).rows.size(), rowsBefore);
    }
    // Add, modify and delete together take 9, 13 and 9 writes for the three data sets, 31 in all.
    EXPECT_EQ(network.Writes().size(), 9U + 13U + 9U);
}

TEST_F(SetTest, ARefusedStepEndsTheOperation) {
    EXPECT_EQ(Ask("-uStatistics -sADD -I2 -i1").error, Error::Snmp);  // the row is taken
    // Only the first step went out; the refusal kept back the rest.
    EXPECT_EQ(network.Requests().size(), 1U);
    // From here on the probe lets public read but not write, and -wpublic sends the delete under
    // that name.
    network.Extend(kProbe, "community public ro");
    EXPECT_EQ(Ask("-uStatistics -sDELETE -I1 -i1 -wpublic").error, Error::NoSuchName);
}

TEST_F(SetTest, ABlankValueIsTheItemsOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"Text=fixed\nTextType=OWNER", "fixed"},
        {"TextType=interface", "1.3.6.1.2.1.2.2.1.1.3"},
        {"TextType=INTERFACE_ABS", "3"},
        {"TextType=INDEX", "40000"},
        {"TextType=OWNER", "Marquent"},
        {"TextType=PREREQ_INDEX", "12"},
        {"TextType=USERDEFINED\nTextString=Site", "north"},
        // Reading the up time first must not make the step go out twice.
        {"Text=once\nDependentOnSysUpTime=1", "once"}};
    for (const auto& [keys, value] : cases) {
        network.ClearRequests();
        Request request = WithSteps(
            std::string("SetAddSteps=1\nSetAdd1=More,, Text,More\nSetAddValue1=a, ,,b\n") + keys);
        // A fresh block for each case, since the daemon frees it with the request. Its lower bound
        // is the 12 expected for PREREQ_INDEX, while 3 and 40000 come from -I and -i.
        request.instances = Bounds(12, 0);
        EXPECT_EQ(Await(Add(request)).status, Status::Complete) << keys;
        // Four places in the lists, one of them without a name, make three writes. The middle one
        // is Text, whose blank value the daemon has to fill in.
        ASSERT_EQ(network.Writes().size(), 3U) << keys;
        EXPECT_EQ(network.Writes()[1].value, Value::Text(value));
    }
}

TEST_F(SetTest, AFaultyStepIsRefusedBeforeAnythingIsSent) {
    // Step 1 is good in every case and the fault is in step 2, so an empty request list shows that
    // all steps are worked out before the first is sent. The faults are lists of unequal length,
    // missing values, an unknown item, a value too long, an unknown type and a source with nothing
    // to give.
    const std::string cases[] = {
        "SetAdd2=Text,More\nSetAddValue2=a",
        "SetAdd2=Text\nSetAddValue2=a,b",
        "SetAdd2=Text",
        "SetAdd2=Other\nSetAddValue2=a",
        "SetAdd2=Text\nSetAddValue2=" + std::string(512, 'a'),
        "SetAdd2=Text\nSetAddValue2=\" \"\nTextType=GUESS",
        "SetAdd2=Text\nSetAddValue2=\" \"\nTextType=PREREQ_INDEX",
        "SetAdd2=Text\nSetAddValue2=\" \"\nTextType=USERDEFINED\nTextString=None",
    };
    for (const std::string& keys : cases) {
        const Request request = WithSteps("SetAddSteps=2\nSetAdd1=Text\nSetAddValue1=a\n" + keys);
        EXPECT_EQ(Await(Add(request)).error, Error::NoObjects) << keys;
    }
    // The item exists but takes a number, so this fails with another error, though still before
    // sending.
    const Request badValue = WithSteps("SetAddSteps=1\nSetAdd1=N\nON=ipDefaultTTL\nSetAddValue1=a");
    EXPECT_EQ(Await(Add(badValue)).error, Error::NotSent);
    EXPECT_THAT(network.Requests(), IsEmpty());
    // Each of these lines ends, so that the next stands on a line of its own.
    EXPECT_THAT(LogText(), HasSubstr("\tNo MIB Objects for Set. T.INI, S\n"));
}

}  // namespace
}  // namespace marquent::probewatch
